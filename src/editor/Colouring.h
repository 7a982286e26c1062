#pragma once

// Fills program().tagNames and program().attributeNames.
void initHTMLArray();
