#pragma once
// "File -> Export..." and "File -> Import...": the spectrum on display to an exchange format,
// and a spectrum of another program into the memory a spectrum file would go to.
#include <functional>
#include <string>
#include <string_view>

#include "app/form_host.h"
#include "files/file_format.h"
#include "session/session.h"

namespace ztmca {

class ExchangePart {
public:
    using SnapshotSource = std::function<SpectrumSnapshot()>;
    // Takes a decoded spectrum in under the file's name (no folder).
    using SpectrumSink = std::function<void(const DecodedSpectrum&, const std::string&)>;
    // A refusal names its action ("Export", "Import") for the window's error field; the whole
    // reason, and any notice, go to the status bar.
    struct Messages {
        std::function<void(std::string_view action, std::string_view why)> Refused;
        std::function<void(std::string_view notice)> Noted;
    };

    ExchangePart(FormHost& host, Session& session, SnapshotSource displayed, SpectrumSink takeIn, Messages messages);

    // The chosen filter decides the format; a typed extension of another exchange format wins.
    // Writes atomically and changes nothing on display; a refusal or failure is told.
    void ExportClick();
    // The format follows the content, else the extension, else the chosen filter. A file that cannot be read changes
    // nothing and is refused; what had to change in taking it in is noted.
    void ImportClick();

private:
    FormHost& host_;
    Session& session_;
    SnapshotSource displayed_;
    SpectrumSink takeIn_;
    Messages messages_;
};

}  // namespace ztmca
