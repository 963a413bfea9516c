#pragma once
// The error every writer of this folder throws when a file cannot be made: the message is for
// the user, in UTF-8 as what() (so the application-wide handler shows it as it is) and as a
// QString. An error about writing a file or making a folder also says so in parts (TFileFault),
// for callers that word their messages themselves: pnxcut speaks English whatever the program's
// language.

#include <QString>
#include <stdexcept>
#include <string>

struct TFileFault
{
    enum TKind {
        None, // not about writing a file (a drawing or label that could not be made)
        File, // Path could not be written
        Folder // the folder Path could not be made
    };
    TKind Kind = None;
    QString Path;
    // Why, in English: the system's own words (Qt's and the C library's, untranslated in pnxcut)
    // or the program's; empty when nothing more is known.
    std::string Reason;
};

class EExchangeError : public std::runtime_error
{
public:
    explicit EExchangeError(const QString &message, TFileFault fault = {});
    QString message() const { return QString::fromUtf8(what()); }
    const TFileFault &fault() const { return FFault; }

private:
    TFileFault FFault;
};
