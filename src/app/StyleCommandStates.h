#pragma once

class frmMDI;

// Turns off, in the Modern markup style, the commands whose markup HTML5
// has no valid form for (applets, ActiveX objects, marquees, background
// sounds, frame sets), each with a tooltip that says why. In the Classic
// style the experience level alone decides; call it after that level.
void applyMarkupStyleToCommands(frmMDI *mdi);
