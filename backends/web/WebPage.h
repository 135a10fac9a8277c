#pragma once

// The page's side of the backend (WebPage.js). Texts are UTF-8; CSS values are given as CSS.
extern "C" {
int horunema_page_has_host();
void horunema_page_open(const char* caption, int width, int height, const char* background, const char* family,
                        int size, const char* color);
// Returns the part's index.
int horunema_page_add_label(int left, int top, int width, int height, const char* text, const char* family, int size,
                            const char* color, const char* background, int fixedColors, const char* name);
// Its clicks call horunema_web_clicked(button).
int horunema_page_add_button(int left, int top, int width, int height, const char* text, const char* family, int size,
                             void* button);
void horunema_page_update(int index, const char* text, int width, int height, int enabled);
// -1: the window itself.
void horunema_page_focus(int index);
void horunema_page_show(int visible);
// Into the live region's `slot`, for `readableMs`.
void horunema_page_announce(const char* text, int slot, int readableMs);
double horunema_page_measure(const char* family, int size, const char* text);
void horunema_page_beep();
void horunema_page_show_error(const char* title, const char* text);
// The page unloading calls horunema_web_closing(form).
void horunema_page_on_close(void* form);

// What the page calls.
void horunema_web_clicked(void* button);
void horunema_web_closing(void* form);
}
