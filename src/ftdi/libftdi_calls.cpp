// The libftdi1 side of FtdiCalls: one library context per open bridge.
#include <libftdi1/ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <climits>

#include "ftdi/ftdi_calls.h"
#include "ftdi/ftdi_read.h"
#include "link/open_failure.h"

namespace ztmca {
namespace {

// Paired with each product below to form the built-in search ids; extra ids are appended after
// them.
constexpr int kVendor = 0x0403;
// FT232R/FT245R, FT2232, FT4232, FT232H, FT-X.
constexpr int kProducts[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};
// Buffer sizes for the USB strings read while listing and at open.
constexpr int kSerialBytes = 64;
constexpr int kDescriptionBytes = 128;
// The library's code for a refused open of the device node.
constexpr int kOpenNoPermission = -8;

// The library takes int lengths; larger counts are capped so the cast cannot wrap negative, and
// callers see a short write or read.
int ClampToInt(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

// Adapts one library context to FtdiReadPort so ReadOneTransfer can drive it; Buffered reports the
// bytes the context holds from earlier transfers.
class ContextReadPort final : public FtdiReadPort {
public:
    explicit ContextReadPort(ftdi_context* ctx) : ctx_(ctx) {}
    int ReadData(unsigned char* buffer, int size) override { return ftdi_read_data(ctx_, buffer, size); }
    std::size_t Buffered() const override { return ctx_->readbuffer_remaining; }

private:
    ftdi_context* ctx_;
};

// Whether the device node refuses us (the udev rule is missing).
bool Refused(libusb_device* dev) {
    // Tries a plain open and closes it at once if it worked; only an access error counts as
    // refused, other failures do not.
    libusb_device_handle* handle = nullptr;
    const int result = libusb_open(dev, &handle);
    if (result == 0) libusb_close(handle);
    return result == LIBUSB_ERROR_ACCESS;
}

// Keeps one library context per open bridge in contexts_, indexed by the port number Open hands
// out; a null entry is a free slot. descriptions_ is indexed the same way, and lastError_ holds
// the reason from the latest list or open.
class LibFtdiCalls final : public FtdiCalls {
public:
    // The built-in products come first, then the extra ids; listing and Open both try them in this
    // order.
    explicit LibFtdiCalls(std::span<const UsbId> extraIds) {
        for (int product : kProducts) ids_.push_back({kVendor, product});
        ids_.insert(ids_.end(), extraIds.begin(), extraIds.end());
    }
    // Closes and frees every context still open.
    ~LibFtdiCalls() override {
        for (ftdi_context*& ctx : contexts_)
            if (ctx != nullptr) Release(ctx);
    }

    // Reuses ListBridges and keeps only the serials, so its result and lastError_ follow the same
    // rules.
    bool ListSerials(std::vector<std::string>& serials) override {
        std::vector<ListedBridge> bridges;
        const bool ok = ListBridges(bridges);
        serials.clear();
        for (const ListedBridge& b : bridges) serials.push_back(b.Serial);
        return ok;
    }

    // One temporary context serves the search over every id. A failed search for one id makes the
    // result false, but the remaining ids are still searched.
    bool ListBridges(std::vector<ListedBridge>& bridges) override {
        bridges.clear();
        lastError_.clear();
        ftdi_context* ctx = ftdi_new();
        if (ctx == nullptr) return false;
        bool ok = true;
        for (const UsbId& id : ids_) {
            ftdi_device_list* list = nullptr;
            if (ftdi_usb_find_all(ctx, &list, id.Vendor, id.Product) < 0) {
                ok = false;
                continue;
            }
            for (ftdi_device_list* d = list; d != nullptr; d = d->next) {
                char serial[kSerialBytes] = {};
                char description[kSerialBytes] = {};
                // A bridge whose strings cannot be read (no permission, no serial number)
                // cannot be opened by serial number either, so it is not listed.
                // It is remembered when that is for lack of permission, so the operator hears why.
                if (ftdi_usb_get_strings(ctx, d->dev, nullptr, 0, description, sizeof description, serial,
                                         sizeof serial) == 0) {
                    if (serial[0] != '\0') bridges.push_back({serial, id, description});
                } else if (Refused(d->dev)) {
                    // Set on a refusal and not cleared by later bridges, so the reason stays even
                    // when other bridges were listed; the caller decides whether it matters.
                    lastError_ = kUsbPermissionDenied;
                }
            }
            ftdi_list_free(&list);
        }
        ftdi_free(ctx);
        return ok;
    }

    bool Open(const std::string& serial, int& port) override {
        lastError_.clear();
        ftdi_context* ctx = ftdi_new();
        if (ctx == nullptr) return false;
        // Asks the library to detach the kernel's serial driver from the device so the open can
        // claim it.
        ctx->module_detach_mode = AUTO_DETACH_SIO_MODULE;
        for (const UsbId& id : ids_) {
            // Each id is tried with the serial number as the match, and the first successful open
            // wins; a refused open on one id records the reason, which stays if no later id opens.
            const int result = ftdi_usb_open_desc(ctx, id.Vendor, id.Product, nullptr, serial.c_str());
            if (result == kOpenNoPermission) lastError_ = kUsbPermissionDenied;
            if (result != 0) continue;
            // A success clears a reason left by an earlier refused id.
            lastError_.clear();
            // A port number is a slot position; a freed slot is reused before the vector grows.
            const auto free = std::find(contexts_.begin(), contexts_.end(), nullptr);
            if (free != contexts_.end()) {
                *free = ctx;
                port = static_cast<int>(free - contexts_.begin());
            } else {
                contexts_.push_back(ctx);
                port = static_cast<int>(contexts_.size()) - 1;
            }
            char description[kDescriptionBytes] = {};
            // The buffer starts zeroed, so it holds an empty string unless the read fills it, and
            // Description then reports unknown.
            ftdi_usb_get_strings2(ctx, libusb_get_device(ctx->usb_dev), nullptr, 0, description, sizeof description,
                                  nullptr, 0);
            // descriptions_ grows with contexts_ so every port number has an entry; a reused
            // slot's entry is overwritten.
            descriptions_.resize(contexts_.size());
            descriptions_[static_cast<std::size_t>(port)] = description;
            return true;
        }
        ftdi_free(ctx);
        return false;
    }

    bool Reset(int port) override {
        ftdi_context* ctx = At(port);
        return ctx != nullptr && ftdi_usb_reset(ctx) == 0;
    }

    bool SetLatencyTimer(int port, unsigned char milliseconds) override {
        ftdi_context* ctx = At(port);
        return ctx != nullptr && ftdi_set_latency_timer(ctx, milliseconds) == 0;
    }

    bool SetTimeouts(int port, unsigned readMs, unsigned writeMs) override {
        ftdi_context* ctx = At(port);
        if (ctx == nullptr) return false;
        // The timeouts are stored in the context for its later USB calls; values above INT_MAX are
        // capped to fit the int fields.
        ctx->usb_read_timeout = static_cast<int>(std::min<unsigned>(readMs, INT_MAX));
        ctx->usb_write_timeout = static_cast<int>(std::min<unsigned>(writeMs, INT_MAX));
        return true;
    }

    bool Purge(int port) override {
        ftdi_context* ctx = At(port);
        return ctx != nullptr && ftdi_tcioflush(ctx) == 0;
    }

    bool Write(int port, const unsigned char* bytes, std::size_t count, std::size_t& written) override {
        written = 0;
        ftdi_context* ctx = At(port);
        if (ctx == nullptr) return false;
        // May take fewer bytes than asked; the transport loops on what is left.
        const int result = ftdi_write_data(ctx, bytes, ClampToInt(count));
        if (result < 0) return false;
        written = static_cast<std::size_t>(result);
        return true;
    }

    bool Read(int port, unsigned char* buffer, std::size_t capacity, std::size_t& received) override {
        received = 0;
        ftdi_context* ctx = At(port);
        if (ctx == nullptr) return false;
        // Going through ReadOneTransfer makes the call return after one USB transfer instead of
        // waiting for the status-only one.
        ContextReadPort readPort(ctx);
        return ReadOneTransfer(readPort, buffer, capacity, received);
    }

    // The slot is nulled whether or not the library's close succeeds, so the port number is free
    // for reuse either way.
    bool Close(int port) override {
        ftdi_context* ctx = At(port);
        if (ctx == nullptr) return false;
        const bool ok = ftdi_usb_close(ctx) == 0;
        ftdi_free(ctx);
        contexts_[static_cast<std::size_t>(port)] = nullptr;
        return ok;
    }

    std::string LastError() const override { return lastError_; }

    std::string Description(int port) const override {
        if (port < 0 || static_cast<std::size_t>(port) >= descriptions_.size()) return {};
        return descriptions_[static_cast<std::size_t>(port)];
    }

private:
    // Null for out-of-range or closed ports, which each call turns into false.
    ftdi_context* At(int port) {
        if (port < 0 || static_cast<std::size_t>(port) >= contexts_.size()) return nullptr;
        return contexts_[static_cast<std::size_t>(port)];
    }
    // Takes the pointer by reference and nulls it after freeing.
    static void Release(ftdi_context*& ctx) {
        ftdi_usb_close(ctx);
        ftdi_free(ctx);
        ctx = nullptr;
    }

    std::vector<UsbId> ids_;
    std::vector<ftdi_context*> contexts_;
    std::vector<std::string> descriptions_;
    std::string lastError_;
};

}  // namespace

std::unique_ptr<FtdiCalls> MakeLibFtdiCalls(std::span<const UsbId> extraIds) {
    return std::make_unique<LibFtdiCalls>(extraIds);
}

}  // namespace ztmca
