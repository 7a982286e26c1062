/*
 * Asks through an installed function when there is one, otherwise through a modal Qt password
 * dialog; both entry points share one process-wide slot.
 */
#include "platform/SecretPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {

SecretPrompter &prompter()
{
    static SecretPrompter p;
    return p;
}

} // namespace

bool askSecret(const QString &prompt, const QString &title, QString &secret)
{
    if (prompter())
        return prompter()(prompt, secret);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    // Assigned only after acceptance, so cancelling leaves the caller's string untouched.
    secret = text;
    return true;
}

void setSecretPrompter(SecretPrompter p)
{
    prompter() = std::move(p);
}
