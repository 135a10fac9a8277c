#pragma once

// The page's side of the backend (WebPage.js). Texts are UTF-8; CSS values are given as CSS.
extern "C" {
int horunema_page_has_host();
// Takes over the window the page holds (WindowMarkup's) with its title; returns its parts' count,
// -1 when there is none.
int horunema_page_adopt(const char* caption);
int horunema_page_is_button(int index);
// Its clicks call horunema_web_clicked(button).
void horunema_page_on_click(int index, void* button);
void horunema_page_update(int index, const char* text, int width, int height, int enabled);
// The window's face (0) or text (1) as drawn, 0xRRGGBB.
int horunema_page_window_color(int which);
// The window's text in 0xRRGGBB, -1 for the page's choice of the system's.
void horunema_page_set_text_color(int rgb);
// The user's colours changing calls horunema_web_colors_changed(window); null for no one.
void horunema_page_on_colors_changed(void* window);
// -1: the window itself.
void horunema_page_focus(int index);
void horunema_page_show(int visible);
// The keys and clicks that came while the program loaded, to the program now, in their order.
void horunema_page_take_held_input();
// Into the live region's `slot`, for `readableMs`.
void horunema_page_announce(const char* text, int slot, int readableMs);
double horunema_page_measure(const char* family, int size, const char* text);
// Makes the beep's sound ready, silent: making it can take a tenth of a second.
void horunema_page_prepare_beep();
void horunema_page_beep();
void horunema_page_show_error(const char* title, const char* text);
// The page unloading calls horunema_web_closing(form).
void horunema_page_on_close(void* form);

// What the page calls.
void horunema_web_clicked(void* button);
void horunema_web_closing(void* form);
void horunema_web_colors_changed(void* window);
}
