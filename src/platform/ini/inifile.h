#pragma once
// The settings file: plain "[Section]" and "Key=Value" lines in Windows-1252 (UTF-8 only when the file
// starts with a UTF-8 byte-order mark). Sections and keys are found without regard to case, values are
// raw strings. Every reader and writer opens the file for its one call.

#include <QString>

namespace brix {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The value, or `def` when the file, the section or the key is missing or the file cannot be read.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Writes one value; every other line keeps its bytes and its line end. Throws std::runtime_error
    // when the file cannot be written or the value holds a character the file's encoding cannot; the
    // old file then stays whole.
    void writeString(const QString& section, const QString& key, const QString& value) const;
    bool sectionExists(const QString& section) const;
    // False when a file is there but cannot be read (an absent file reads as empty).
    bool canRead() const;

private:
    QString m_path;
};

}  // namespace brix
