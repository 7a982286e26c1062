#pragma once

class QObject;

// A window of a class built without run-time type information, as the
// browser engine's windows are. It is made and destroyed in a file built
// without the type checks, which would take any call on it for an error.
QObject *createWindowWithoutTypeInfo();
void destroyWindowWithoutTypeInfo(QObject *window);
