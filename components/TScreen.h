#pragma once

#include <vector>

class TForm;

// The program's forms, in the order they were created, and the one that is active.
class TScreen {
public:
    TScreen(); // becomes the global Screen
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    const std::vector<TForm*>& Forms() const { return forms_; }
    TForm* ActiveForm() const { return activeForm_; }

private:
    friend class TForm;
    void AddForm(TForm& form);
    void RemoveForm(TForm& form);
    void SetActiveForm(TForm* form) { activeForm_ = form; }

    std::vector<TForm*> forms_;
    TForm* activeForm_ = nullptr;
};

extern TScreen* Screen;
