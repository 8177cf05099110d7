#pragma once
// The settings file: plain "[Section]" and "Key=Value" lines. Sections and keys are found without regard
// to case, values are raw strings. Every reader and writer opens the file for its one call.

#include <QString>

namespace brix {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The value, or `def` when the file, the section or the key is missing or the file cannot be read.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Writes one value, keeping every other line as it was. Throws std::runtime_error when the file
    // cannot be written; the old file then stays whole.
    void writeString(const QString& section, const QString& key, const QString& value) const;
    bool sectionExists(const QString& section) const;
    // False when a file is there but cannot be read (an absent file reads as empty).
    bool canRead() const;

private:
    QString m_path;
};

}  // namespace brix
