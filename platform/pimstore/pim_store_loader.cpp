// The store's entry points in the device host, which loads the store's module when a search
// first asks for one of its folders. Until then a mount and a display handler are only kept,
// and are handed to the module as it loads; the program logs on as its window opens, which
// needs no more than the host knows already.
#include <mutex>
#include <utility>

#include "platform/linux/store_module.h"
#include "platform/pimstore/pim_store_module.h"

namespace platform {

namespace {

struct Pending {
    std::mutex mutex;
    // Read and written only with mutex held.
    bool loaded = false;
    bool mounted = false;
    PimSources sources;
    ItemDisplayHandler displayHandler;
};

Pending& pending() {
    static Pending instance;
    return instance;
}

const pimstore::PimStoreEntryPoints* module() {
    static const auto* const entryPoints = [] {
        const auto* loaded = static_cast<const pimstore::PimStoreEntryPoints*>(
            linux_host::loadStoreModule(pimstore::kPimStoreModuleFile, pimstore::kPimStoreEntrySymbol));
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        state.loaded = true;
        if (loaded != nullptr) {
            loaded->setUnreadableFolderHandler(linux_host::tellTheHost);
            if (state.mounted) loaded->mountPimStore(state.sources);
            if (state.displayHandler) loaded->setItemDisplayHandler(std::move(state.displayHandler));
        }
        return loaded;
    }();
    return entryPoints;
}

bool mounted() {
    Pending& state = pending();
    std::lock_guard lock(state.mutex);
    return state.mounted;
}

// The application object as the module makes it, made when a folder is first asked for.
// Its log-on is the module's own: the store is mounted.
class DeferredApp final : public IPOutlookApp {
public:
    bool Logon() override {
        loggedOn_ = app_ != nullptr ? app_->Logon() : mounted();
        return loggedOn_;
    }
    void Logoff() override {
        loggedOn_ = false;
        if (app_ != nullptr) app_->Logoff();
    }
    std::unique_ptr<IFolder> GetDefaultFolder(int folderId) override {
        if (!loggedOn_) return nullptr;
        if (app_ == nullptr) {
            const pimstore::PimStoreEntryPoints* store = module();
            if (store != nullptr) app_ = store->createOutlookApp();
            if (app_ == nullptr || !app_->Logon()) {
                app_.reset();
                return nullptr;
            }
        }
        return app_->GetDefaultFolder(folderId);
    }

private:
    bool loggedOn_ = false;
    std::unique_ptr<IPOutlookApp> app_;
};

}  // namespace

std::unique_ptr<IPOutlookApp> createOutlookApp() { return std::make_unique<DeferredApp>(); }

void mountPimStore(const PimSources& sources) {
    {
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        state.mounted = true;
        if (!state.loaded) {
            state.sources = sources;
            return;
        }
    }
    if (const pimstore::PimStoreEntryPoints* store = module()) store->mountPimStore(sources);
}

void setItemDisplayHandler(ItemDisplayHandler handler) {
    {
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        if (!state.loaded) {
            state.displayHandler = std::move(handler);
            return;
        }
    }
    if (const pimstore::PimStoreEntryPoints* store = module()) store->setItemDisplayHandler(std::move(handler));
}

namespace pimstore {

FolderCheck checkFolder(const std::string& source, ItemKind kind) {
    const PimStoreEntryPoints* store = module();
    return store != nullptr ? store->checkFolder(source, kind) : FolderCheck{};
}

}  // namespace pimstore

}  // namespace platform
