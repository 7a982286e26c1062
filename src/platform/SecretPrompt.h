#pragma once

#include <QString>
#include <functional>

// Asks for a password or passphrase with the text hidden; false when the
// user cancelled. The answer is not kept anywhere.
bool askSecret(const QString &prompt, const QString &title, QString &secret);

// Who answers askSecret: a test's function, or nullptr for a real dialog.
using SecretPrompter = std::function<bool(const QString &prompt, QString &secret)>;
void setSecretPrompter(SecretPrompter prompter);
