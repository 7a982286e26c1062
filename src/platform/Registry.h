#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Read access to a registry kept as a .reg text file: Wine's own files
// ("WINE REGISTRY Version 2", keys relative to the machine root, as in
// system.reg) and exported files ("REGEDIT4", "Windows Registry Editor
// Version 5.00", also UTF-16 with a byte order mark). Key paths are written
// with "\" between the names and compared without regard to letter case, as
// the registry does.
class Registry
{
public:
    enum ValueType { None = 0, String = 1, ExpandString = 2, Binary = 3, DWord = 4, MultiString = 7 };

    // The file to read: the "Registry File" option when set, else
    // $WINEPREFIX/system.reg, else ~/.wine/system.reg.
    static QString defaultFile();

    // Reads a file; a missing, unreadable or malformed file gives an empty registry.
    static Registry load(const QString &path);
    static Registry parse(const QByteArray &bytes);

    bool isEmpty() const { return m_keys.size() <= 1; }
    bool hasKey(const QString &path) const;
    // Names of the direct subkeys, in the order in which the file lists them.
    QStringList subKeys(const QString &path) const;
    // A value as text (an empty name is the key's default value); nothing
    // when the key or the value is missing or the value does not hold text.
    // Multi-strings keep their NUL separators.
    std::optional<QString> stringValue(const QString &path, const QString &name = QString()) const;

    // The same by key number, for walks over many keys: 0 is the root, -1
    // no key. keyAt takes a path relative to from ("" is from itself).
    int keyAt(int from, const QString &relativePath) const;
    // The numbers of a key's direct subkeys, in the file's order, and a
    // key's own name as the file wrote it.
    QList<int> subKeyIds(int key) const;
    QString keyName(int key) const;
    // The direct subkey of that name, or -1.
    int subKeyNamed(int key, QStringView name) const;
    std::optional<QString> stringValue(int key, const QString &name = QString()) const;

private:
    struct Value
    {
        ValueType type = None;
        QString text;
    };
    // A key's values by lower-case name. Most keys hold one or two: a list,
    // with an index only for the few that hold many (a hash per key would
    // cost kilobytes for each of a large registry's keys).
    class Values
    {
    public:
        void insert(const QString &lowerName, const Value &value);
        void remove(const QString &lowerName);
        const Value *find(const QString &lowerName) const;

    private:
        qsizetype indexOf(const QString &lowerName) const;
        std::vector<std::pair<QString, Value>> m_list;   // a removed value has type None, like REG_NONE
        QHash<QString, qsizetype> m_index;                // filled once the list is long
    };
    struct Key
    {
        QString name;
        QStringList subKeys;
        QList<int> children;   // the numbers of subKeys, in the same order
        // Subkey numbers by lower-case name, kept only once a key has many
        // (a few are looked through).
        QHash<QString, int> childIndex;
        Values values;
    };

    // Index of the key at names under the root, made with its parents as needed.
    int ensureKey(const QStringList &names);
    int childOf(int parent, QStringView name) const;
    void addChild(int parent, const QString &name, int child);
    const Key *findKey(const QString &path) const;

    // NOTE: a tree, not a table of whole paths, and a table of subkeys only
    // for a key that has many: a hostile file of deep keys would otherwise
    // make memory grow with the square of its length, or by a table per key.
    std::vector<Key> m_keys = std::vector<Key>(1);   // 0 is the root
    // The path of the key made last, with the index of each of its keys:
    // a file lists keys in order, so the next one mostly shares its parents.
    QStringList m_lastNames;
    std::vector<int> m_lastKeys;
};
