#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A theme's bundle of resources (its gtk.gresource), read by GLib's GIO as GTK reads it. GIO is
// loaded only when a theme has a bundle, so that the themes without one cost nothing more.
class GResourceBundle {
public:
    // Nothing when the file is no bundle or GIO cannot be loaded.
    static std::unique_ptr<GResourceBundle> Load(const std::filesystem::path& file);
    ~GResourceBundle();
    GResourceBundle(const GResourceBundle&) = delete;
    GResourceBundle& operator=(const GResourceBundle&) = delete;

    // The resource at `path` ("/com/example/theme/gtk.css"), nothing when it has none.
    std::optional<std::string> Lookup(const std::string& path) const;

private:
    explicit GResourceBundle(void* resource) : resource_(resource) {}

    void* resource_; // GResource*
};
