#pragma once

#include "components/TButton.h"
#include "components/TForm.h"
#include "components/TLabel.h"
#include "components/TTimer.h"

#include <cstdint>
#include <string>

// The drill's window: its components, and the state of a run with the five handlers that drive it.
class TForm1 : public TForm {
public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TTimer* Timer1 = nullptr;

    void Button1Click(TObject& Sender);
    void FormShow(TObject& Sender);
    void Timer1Timer(TObject& Sender);
    void FormClose(TObject& Sender, TCloseAction& Action);
    void FormKeyDown(TObject& Sender, Word& Key, TShiftState Shift);

    // Builds the window from its design.
    explicit TForm1(TComponent& Owner);

private:
    friend class Form1Inspector; // lets tests read the run's state

    bool Running = false;
    std::int32_t StartTick = 0;
    std::int32_t NowTick = 0;
    double ElapsedSeconds = 0;
    std::string ElapsedText;
    std::int32_t TypedCount = 0;
};

extern TForm1* Form1;
