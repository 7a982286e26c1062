#pragma once

class QWidget;

// Gives an access key (Alt+letter) to every field label (a label with a
// buddy), check box and option button of the window that has none yet: the
// first letter of a word that no other caption of the window uses, else any
// such letter. Only the "&" is added to a caption; captions that already
// have their key keep it. Calling it again changes nothing.
void giveAccessKeys(QWidget *window);
