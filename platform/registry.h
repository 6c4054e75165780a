#pragma once
// A registry of our own, standing in for the system registry the program keeps its installation
// paths and component registrations in.
//
// - Hives hold keys; a key is a backslash path ("SOFTWARE\Adobe\Acrobat Reader"), matched without
//   regard to case; creating a key creates its missing parents.
// - A key holds named string values; the empty name is the key's default value. Value names are
//   matched without regard to case as well.
// - Everything lives in one JSON file, {"HKEY_LOCAL_MACHINE": {"KEY\\PATH": {"Name": "data"}}},
//   read at every operation and rewritten atomically (temporary file + rename) after every change,
//   so other processes and hand edits are seen at once. A change that changes nothing writes nothing.
// - Location: $YUNXIU_REGISTRY when set, else $XDG_CONFIG_HOME/yunxiu/registry.json
//   (by default ~/.config/yunxiu/registry.json).
// - A missing, unreadable or malformed file reads as an empty registry. The first change made to a
//   malformed file moves it aside as <file>.corrupt before writing a new one.
// - Names and data are UTF-8. No operation throws.
#include <string>
#include <string_view>

namespace yx {

enum class RegistryHive { LocalMachine, ClassesRoot, CurrentUser };

class RegistryKey;

// Names one registry file; a cheap value, every key opened from it carries a copy.
class Registry
{
public:
    explicit Registry(std::string fileName);

    // $YUNXIU_REGISTRY, else $XDG_CONFIG_HOME/yunxiu/registry.json, else ~/.config/yunxiu/registry.json.
    static std::string DefaultFileName();

    const std::string &FileName() const { return m_fileName; }

    bool KeyExists(RegistryHive hive, std::string_view path) const;
    // The existing key; a closed key when it does not exist.
    RegistryKey OpenKey(RegistryHive hive, std::string_view path) const;
    // The key, created with its missing parents first; a closed key when it cannot be written.
    RegistryKey CreateKey(RegistryHive hive, std::string_view path) const;

private:
    std::string m_fileName;
};

// An open key: a handle that is closed when it goes out of scope (or by Close). Every operation on
// a closed key fails.
class RegistryKey
{
public:
    RegistryKey() = default;
    RegistryKey(RegistryKey &&other) noexcept;
    RegistryKey &operator=(RegistryKey &&other) noexcept;
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;
    ~RegistryKey() { Close(); }

    bool IsOpen() const { return m_open; }
    explicit operator bool() const { return m_open; }
    const std::string &Path() const { return m_path; }

    // The value's data; false (value unchanged) when the value or the key is missing.
    bool ReadString(std::string_view name, std::string &value) const;
    bool ValueExists(std::string_view name) const;
    // Sets the value (the empty name: the default value); false when the file cannot be written.
    bool WriteString(std::string_view name, std::string_view value);

    void Close();

private:
    friend class Registry;
    RegistryKey(std::string fileName, RegistryHive hive, std::string path);

    std::string m_fileName;
    RegistryHive m_hive = RegistryHive::LocalMachine;
    std::string m_path;
    bool m_open = false;
};

} // namespace yx
