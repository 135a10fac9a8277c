#pragma once

#include <vector>

class TForm;

// The program's forms, in the order they were created.
class TScreen {
public:
    TScreen(); // becomes the global Screen
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    const std::vector<TForm*>& Forms() const { return forms_; }

private:
    friend class TForm;
    void AddForm(TForm& form);
    void RemoveForm(TForm& form);

    std::vector<TForm*> forms_;
};

extern TScreen* Screen;
