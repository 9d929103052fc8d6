/*
 * Carries out the desktop services that forms ask for: text drawn into core bitmaps, modal and
 * modeless dialogs, file and question dialogs, values kept in QSettings, locale dates and times,
 * printing and the clipboard. Text is drawn by painting straight into the bitmap's own memory
 * through a cached QImage, with one fixed plot font whose metrics also answer TextWidth. A modal
 * dialog blocks in exec and leaves its form closed with a result. Each form gets at most one live
 * modeless window, kept in modeless_; a sync of these windows and the main window's sync can
 * trigger each other, and syncingModeless_ stops that from looping. One QPrinter, made at first
 * use, serves both the printer set-up and every job.
 */
#include "ui/qt_form_host.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>

#include "app/utf8_text.h"
#include "ui/form_dialog.h"
#include "ui/qt_print_job.h"

namespace ztmca {

namespace {

// Plot texts are UTF-8; a byte that is not part of a valid sequence shows as its Latin-1 character.
QString PlotText(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    // Each pass appends one character and skips the bytes CharacterAt used for it. The byte count
    // reserved above is enough: one byte makes one UTF-16 unit, and a four-byte sequence makes
    // two.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        const char32_t c = CharacterAt(text, pos, length);
        out += QString::fromUcs4(&c, 1);
        pos += length;
    }
    return out;
}

}  // namespace

// metrics_ is declared after font_, so it measures the plot font already set here; swapping the
// two fields would make it measure a default font.
QtFormHost::QtFormHost() : font_(PlotFont()), metrics_(font_) {}

QtFormHost::~QtFormHost() = default;

QFont QtFormHost::PlotFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size, not a point size, so plot text is the same height in bitmap pixels whatever
    // the screen's resolution.
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage& QtFormHost::Wrap(Bitmap& target) {
    // Core pixels 0x00BBGGRR are RGBX bytes: the image shares them, nothing is converted.
    if (wrappedData_ != target.Data() || wrapped_.width() != target.Width() || wrapped_.height() != target.Height()) {
        // The QImage borrows the bitmap's memory and owns none of it. The pointer and size check
        // above rebuilds it whenever another buffer is drawn into.
        wrapped_ = QImage(reinterpret_cast<uchar*>(target.Data()), target.Width(), target.Height(),
                          target.Width() * 4, QImage::Format_RGBX8888);
        wrappedData_ = target.Data();
    }
    return wrapped_;
}

void QtFormHost::DrawText(Bitmap& target, int x, int y, std::string_view text, Colour colour) {
    // An empty bitmap or empty text draws nothing, and it also skips the clean-up of the fourth
    // byte below.
    if (target.Width() == 0 || target.Height() == 0 || text.empty()) return;
    QImage& image = Wrap(target);
    QPainter painter(&image);
    painter.setFont(font_);
    // Colour 0x00BBGGRR keeps red in the low byte; for example, 0x0000FF00 gives the QColor (0,
    // 255, 0).
    painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    // y is the top of the text, but drawText takes the baseline, so the font's ascent is added.
    painter.drawText(x, y + metrics_.ascent(), PlotText(text));
    painter.end();
    // Drawing sets the fourth byte; the core keeps it zero.
    Colour* p = target.Data();
    const std::size_t n = static_cast<std::size_t>(target.Width()) * static_cast<std::size_t>(target.Height());
    // The cleared area reaches a little past the text's advance on each side and one row below its
    // height. For example, x = 10 and a width of 30 give columns 8 to 43, clipped to the bitmap.
    const int top = std::max(0, y), bottom = std::min(target.Height(), y + metrics_.height() + 1);
    const int left = std::max(0, x - 2), right = std::min(target.Width(), x + TextWidth(text) + 4);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * target.Width() + col;
            if (i < n) p[i] &= 0x00FFFFFF;
        }
}

int QtFormHost::TextWidth(std::string_view text) {
    return metrics_.horizontalAdvance(PlotText(text));
}

bool QtFormHost::RunModal(Form& dialog) {
    FormDialog* window = MakeFormDialog(dialog, *this, mainWindow_);
    // A refusal in the dialog shows in the main window's status line and bar at once.
    if (mainRefresh_) QObject::connect(&window->View(), &FormView::Synced, window, mainRefresh_);
    // exec blocks until the dialog closes. The window is deleted only after that, so the form
    // outlives its widgets.
    window->exec();
    delete window;
    // A dialog closed without setting a result counts as cancelled, so only an explicit Ok returns
    // true.
    if (dialog.Result == ModalResult::None) dialog.Result = ModalResult::Cancel;
    dialog.Close();
    return dialog.Result == ModalResult::Ok;
}

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as name and pattern pairs, and a trailing unpaired part is dropped. For
    // example, "Data (*.x)|*.dat;*.txt" becomes "Data (*.dat *.txt)": the name's own parentheses
    // are cut off and semicolons become spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses; make sure they are the filter's own.
        const qsizetype open = name.indexOf(QLatin1Char('('));
        if (open >= 0) name = name.left(open);
        filters << QStringLiteral("%1(%2)").arg(name, QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    // Qt separates filters with ";;".
    return filters.join(QStringLiteral(";;"));
}

namespace {

// Each kind of file keeps the folder it was last saved to or read from, between runs too.
QString FolderKey(std::string_view kind) {
    return QStringLiteral("Folders/") + QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size()));
}

bool AskFile(QWidget* parent, const FileDialogOptions& options, std::string& path, bool save) {
    const std::string_view kind = options.FolderKind;
    QString start = QString::fromStdString(options.InitialDir);
    QSettings settings(QStringLiteral("ztmca"), QStringLiteral("ztmca"));
    // A bare file name is offered in the kind's remembered folder.
    const bool bareName = !start.isEmpty() && !start.contains(QLatin1Char('/'));
    // An InitialDir that contains a slash is used as given. If it is empty, the start is the
    // remembered folder. A bare name such as "run.dat" becomes that folder plus "/run.dat", or
    // stays bare when no folder is remembered.
    if ((start.isEmpty() || bareName) && !kind.empty()) {
        const QString folder = settings.value(FolderKey(kind)).toString();
        start = bareName ? (folder.isEmpty() ? start : folder + QLatin1Char('/') + start) : folder;
    }
    QFileDialog dialog(parent, QString::fromStdString(options.Title), start, QtNameFilters(options.Filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt adds this suffix only when the chosen name has none.
    dialog.setDefaultSuffix(QString::fromStdString(options.DefaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().first().toStdString();
    // The folder is remembered only when a file was actually chosen, so a cancelled dialog keeps
    // the previous folder.
    if (!kind.empty()) settings.setValue(FolderKey(kind), QFileInfo(dialog.selectedFiles().first()).absolutePath());
    if (options.ChosenFilter)
        *options.ChosenFilter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return true;
}

}  // namespace

bool QtFormHost::AskOpenFile(const FileDialogOptions& options, std::string& path) {
    return AskFile(mainWindow_, options, path, false);
}

bool QtFormHost::AskSaveFile(const FileDialogOptions& options, std::string& path) {
    return AskFile(mainWindow_, options, path, true);
}

void QtFormHost::ShowError(std::string_view message) {
    QMessageBox::critical(mainWindow_, QStringLiteral("ZT-740"),
                          QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

LocalDateTime QtFormHost::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // This is the local wall-clock time, with no time zone kept.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

std::string QtFormHost::FormatDateTime(const LocalDateTime& when) {
    // The short date and the time to the second: a start time is read against the run's seconds.
    return ShortDate(when) + " " + LongTime(when);
}

namespace {

QDate DateOf(const LocalDateTime& when) { return QDate(when.Year, when.Month, when.Day); }

// The long time format without its time-zone fields, which a printed time of day does without.
QString WithoutZone(const QString& format) {
    QString out;
    bool quoted = false;
    // Unquoted 't' letters are dropped, while quotes and quoted text are kept. trimmed removes the
    // space left over, so "HH:mm:ss t" becomes "HH:mm:ss".
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) out += c;
    }
    return out.trimmed();
}

}  // namespace

std::string QtFormHost::ShortDate(const LocalDateTime& when) {
    return QLocale::system().toString(DateOf(when), QLocale::ShortFormat).toStdString();
}

std::string QtFormHost::LongTime(const LocalDateTime& when) {
    const QLocale locale = QLocale::system();
    return locale.toString(QTime(when.Hour, when.Minute, when.Second), WithoutZone(locale.timeFormat(QLocale::LongFormat)))
        .toStdString();
}

QPrinter& QtFormHost::Printer() {
    // HighResolution gives the printer's full device resolution. The same object is reused, so
    // printer set-up choices last for the whole run.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool QtFormHost::HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool QtFormHost::RunPrinterSetup(bool& toFile, std::string& fileName) {
    QPrintDialog dialog(&Printer(), mainWindow_);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (dialog.exec() != QDialog::Accepted) return false;
    // Printing to a PDF file is what counts as output to a file; the file name is reported only
    // then.
    toFile = Printer().outputFormat() == QPrinter::PdfFormat;
    fileName = toFile ? Printer().outputFileName().toStdString() : std::string();
    return true;
}

int QtFormHost::Ask(std::string_view question, const std::vector<std::string>& buttons) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                    QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())), QMessageBox::NoButton,
                    mainWindow_);
    box.setObjectName(QStringLiteral("Question"));
    std::vector<QPushButton*> made;
    // The first button takes the accept role and all the others the reject role.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        made.push_back(box.addButton(QString::fromStdString(buttons[i]),
                                     i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == static_cast<QAbstractButton*>(made[i])) return static_cast<int>(i);
    // -1 means the clicked button is none of those added.
    return -1;
}

namespace {

QString RememberedKey(std::string_view key) {
    return QStringLiteral("Remembered/") + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

std::string QtFormHost::Remembered(std::string_view key) {
    QSettings settings(QStringLiteral("ztmca"), QStringLiteral("ztmca"));
    // A key never stored reads back as an empty string.
    return settings.value(RememberedKey(key)).toString().toStdString();
}

void QtFormHost::Remember(std::string_view key, std::string_view value) {
    QSettings settings(QStringLiteral("ztmca"), QStringLiteral("ztmca"));
    settings.setValue(RememberedKey(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

std::unique_ptr<QtPrintJob> QtFormHost::StartJob(const PrintTarget& target, std::string& error) {
    const QString title =
        QStringLiteral("%1 - %2").arg(QApplication::applicationName(), QString::fromStdString(target.Title));
    // An empty PdfPath means the real printer. Otherwise the PDF still takes the page layout and
    // resolution from this printer.
    if (target.PdfPath.empty()) return QtPrintJob::OnPrinter(Printer(), title, error);
    return QtPrintJob::IntoPdf(target.PdfPath, Printer(), title, error);
}

std::unique_ptr<PrintJob> QtFormHost::BeginPrint(const PrintTarget& target, std::string& error) {
    return StartJob(target, error);
}

bool QtFormHost::PrintWindowImage(const PrintTarget& target, std::string& error) {
    if (!mainWindow_) {
        error = "there is no window to print";
        return false;
    }
    std::unique_ptr<QtPrintJob> job = StartJob(target, error);
    if (!job) return false;
    const QImage image = mainWindow_->grab().toImage();
    // The window at its size on screen, in proportion to the printer's resolution; shrunk, aspect
    // kept, only where it would not fit the page.
    const qreal scale = job->Resolution() / static_cast<qreal>(mainWindow_->logicalDpiX());
    QSizeF size = QSizeF(mainWindow_->size()) * scale;
    const QSizeF page(job->Canvas().PageWidth(), job->Canvas().PageHeight());
    if (size.width() > page.width() || size.height() > page.height()) size.scale(page, Qt::KeepAspectRatio);
    job->Painter().drawImage(QRectF(QPointF(0, 0), size), image);
    return job->End(error);
}

void QtFormHost::CloseMainWindow() {
    if (mainWindow_) mainWindow_->close();
}

void QtFormHost::ShowModeless(Form& form) {
    // operator[] inserts an empty pointer on the first call. The QPointer also turns null once its
    // dialog is destroyed, so a new dialog is made then.
    QPointer<QWidget>& window = modeless_[&form];
    if (!window) {
        FormDialog* dialog = MakeFormDialog(form, *this, mainWindow_);
        dialog->setModal(false);
        // What the operator does there shows on the main window at once.
        QObject::connect(&dialog->View(), &FormView::Synced, dialog, [this] {
            // syncingModeless_ is the same flag SyncModeless sets. While either one runs, a Synced
            // from a modeless view does not call the main sync again, and the main sync does not
            // re-enter SyncModeless.
            if (syncingModeless_ || !mainSync_) return;
            syncingModeless_ = true;
            mainSync_();
            syncingModeless_ = false;
        });
        window = dialog;
    }
    // An already existing window is synced first, so it shows the form's current state and not the
    // state from when it was hidden.
    if (auto* dialog = qobject_cast<FormDialog*>(window.data())) dialog->View().Sync();
    window->show();
    window->raise();
    window->activateWindow();
}

void QtFormHost::SyncModeless() {
    if (syncingModeless_) return;
    syncingModeless_ = true;
    for (auto& [form, window] : modeless_)
        if (auto* dialog = qobject_cast<FormDialog*>(window.data()); dialog && dialog->isVisible()) dialog->View().Sync();
    syncingModeless_ = false;
}

QWidget* QtFormHost::ModelessWindow(const Form& form) const {
    const auto it = modeless_.find(&form);
    // The result is null for a form never shown, and also once its window has been destroyed.
    return it == modeless_.end() ? nullptr : it->second.data();
}

void QtFormHost::SetClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace ztmca

namespace ztmca {

bool QtFormHost::EncodePng(const Bitmap& picture, std::vector<std::uint8_t>& png) {
    // The core's pixels are RGBX bytes, as the paint box shows them.
    const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                       picture.Width() * 4, QImage::Format_RGBX8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The QImage above only borrows the pixels; the conversion makes an owned RGB32 copy, and that
    // copy is what gets saved. On failure png is left untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG"))
        return false;
    png.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace ztmca
