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
    using StatusLine = std::function<void(std::string_view)>;

    ExchangePart(FormHost& host, Session& session, SnapshotSource displayed, SpectrumSink takeIn, StatusLine status);

    // The chosen filter decides the format; a typed extension of another exchange format wins.
    // Writes atomically and changes nothing on display; a refusal or failure goes to the status line.
    void ExportClick();
    // The format follows the content, else the extension, else the chosen filter. A file that cannot be read changes
    // nothing but the status line; what had to change in taking it in is said there too.
    void ImportClick();

private:
    FormHost& host_;
    Session& session_;
    SnapshotSource displayed_;
    SpectrumSink takeIn_;
    StatusLine status_;
};

}  // namespace ztmca
