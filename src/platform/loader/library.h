#pragma once
// Libraries loaded by the name the caller spells ("Tessvik.dll", "QUILLON.dll", "Yelverton"): a ".dll"
// ending is dropped and <name>.so is matched in the program folder without regard to case.

#include <QString>

#include <stdexcept>
#include <type_traits>

namespace brix {

// A library could not be loaded. The message is the caller's own text ("Unable to Load  TessvikDLL").
class EDLLLoadError : public std::runtime_error {
public:
    explicit EDLLLoadError(const QString& message, const QString& cause = QString());
    const QString& message() const { return m_message; }
    // What the system loader said (missing file, missing symbol): for a log, not for the message box.
    const QString& cause() const { return m_cause; }

private:
    QString m_message;
    QString m_cause;
};

// The file a library name resolves to in `folder` (the program folder by default); empty when absent.
QString resolveLibraryFile(const QString& name, const QString& folder = QString());

// One load of one library for one call. The library is released when this object goes.
class Library {
public:
    // Throws EDLLLoadError(loadFailureMessage) when the library cannot be loaded.
    Library(const QString& name, const QString& loadFailureMessage);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The entry, or nullptr when the library has none by that name.
    void* symbol(const char* entryName) const;
    // The entry as the function type its library's entry header declares (`get_lot_t`, ...), or
    // nullptr. The library's exportssrc.cpp asserts that its entries have those types.
    template <typename Fn>
    Fn entry(const char* entryName) const
    {
        static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>,
                      "an entry is looked up as a pointer to a function");
        return reinterpret_cast<Fn>(symbol(entryName));
    }

    const QString& fileName() const { return m_file; }

private:
    void* m_handle = nullptr;
    QString m_file;
};

}  // namespace brix
