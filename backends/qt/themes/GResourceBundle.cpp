#include "GResourceBundle.h"

#include <dlfcn.h>

namespace {

// The few GIO and GLib functions a bundle needs, by their C signatures; GError** may be null.
struct Gio {
    void* (*load)(const char* filename, void** error);
    void* (*lookupData)(void* resource, const char* path, int flags, void** error);
    const void* (*bytesData)(void* bytes, std::size_t* size);
    void (*bytesUnref)(void* bytes);
    void (*resourceUnref)(void* resource);
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once and kept: GLib's type system does not survive being unloaded.
const Gio* LoadedGio()
{
    static const std::optional<Gio> gio = []() -> std::optional<Gio> {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        Gio bound{};
        if (!library || !Bind(library, "g_resource_load", bound.load) ||
            !Bind(library, "g_resource_lookup_data", bound.lookupData) ||
            !Bind(library, "g_bytes_get_data", bound.bytesData) || !Bind(library, "g_bytes_unref", bound.bytesUnref) ||
            !Bind(library, "g_resource_unref", bound.resourceUnref))
            return std::nullopt;
        return bound;
    }();
    return gio ? &*gio : nullptr;
}

} // namespace

std::unique_ptr<GResourceBundle> GResourceBundle::Load(const std::filesystem::path& file)
{
    const Gio* gio = LoadedGio();
    if (!gio)
        return nullptr;
    void* resource = gio->load(file.c_str(), nullptr);
    return resource ? std::unique_ptr<GResourceBundle>(new GResourceBundle(resource)) : nullptr;
}

GResourceBundle::~GResourceBundle()
{
    LoadedGio()->resourceUnref(resource_);
}

std::optional<std::string> GResourceBundle::Lookup(const std::string& path) const
{
    const Gio* gio = LoadedGio();
    void* bytes = gio->lookupData(resource_, path.c_str(), 0, nullptr);
    if (!bytes)
        return std::nullopt;
    std::size_t size = 0;
    const auto* data = static_cast<const char*>(gio->bytesData(bytes, &size));
    std::string content(data ? data : "", data ? size : 0);
    gio->bytesUnref(bytes);
    return content;
}
