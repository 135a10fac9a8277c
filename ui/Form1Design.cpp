// The window's design: its settings, its components in creation order, and the routing of its
// events to the drill.
#include "drill/Unit4.h"

#include <algorithm>
#include <string>

namespace {

const TFont kWindowFont{"ＭＳ Ｐゴシック", TFontCharset::ShiftJis, 12, clWindowText, TFontPitch::Variable};
// One fixed-pitch face for both alphabet lines, so that each typed letter stands under its own.
const TFont kAlphabetFont{"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Fixed};
const TFont kProgressFont{"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clBlue, TFontPitch::Fixed};
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// What a screen reader says as the progress line changes: that a run started, each letter as it
// counts (a wrong key changes nothing, so it says nothing), and at Z that the run ended, with the
// time shown. The time label itself changes too often to be announced.
std::string ProgressAnnouncement(const std::string& before, const std::string& after, const std::string& time)
{
    if (after.empty())
        return "開始";
    if (after.size() <= before.size() || after.compare(0, before.size(), before) != 0)
        return {};
    std::string said = after.substr(before.size());
    if (after == kAlphabet)
        said += " 終了。掛かった時間 " + time.substr(std::min(time.find_first_not_of(' '), time.size())) + " 秒";
    return said;
}

} // namespace

TForm1::TForm1(TComponent& Owner) : TForm(Owner)
{
    SetCaption("ホルネマ");
    SetPosition(192, 107);
    SetClientSize(336, 207);
    SetColor(clBtnFace);
    SetFont(kWindowFont);
    OnShow = [this](TObject& sender) { FormShow(sender); };
    OnKeyDown = [this](TObject& sender, Word& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnClose = [this](TObject& sender, TCloseAction& action) { FormClose(sender, action); };

    Label1 = Create<TLabel>();
    Label1->SetBounds(64, 8, 209, 12);
    Label1->SetCaption("準備が出来たら、下のボタンを押してね！");
    Label1->SetAccessibleName("説明");

    Label2 = Create<TLabel>();
    Label2->SetBounds(176, 168, 26, 12);
    Label2->SetCaption("00.00");
    Label2->SetAccessibleName("掛かった時間（秒）");

    Label3 = Create<TLabel>();
    Label3->SetBounds(8, 96, 312, 24);
    Label3->SetFont(kAlphabetFont);
    Label3->SetCaption(kAlphabet);
    Label3->SetAccessibleName("お手本");

    Label4 = Create<TLabel>();
    Label4->SetBounds(8, 128, 312, 24);
    Label4->SetFont(kProgressFont);
    Label4->SetColor(clWhite);
    Label4->SetCaption(kAlphabet);
    Label4->SetAccessibleName("入力した文字");
    Label4->Announcement = [this](const std::string& before, const std::string& after) {
        return ProgressAnnouncement(before, after, Label2->Caption());
    };

    Label5 = Create<TLabel>();
    Label5->SetBounds(88, 168, 75, 12);
    Label5->SetCaption("掛かった時間：");

    Label6 = Create<TLabel>();
    Label6->SetBounds(224, 168, 12, 12);
    Label6->SetCaption("秒");

    Button1 = Create<TButton>();
    Button1->SetBounds(128, 32, 75, 25);
    Button1->SetCaption("START");
    Button1->SetDefault(true);
    Button1->SetTabOrder(0);
    Button1->OnClick = [this](TObject& sender) { Button1Click(sender); };

    Timer1 = Create<TTimer>(); // Enabled False, the default
    Timer1->SetInterval(100);
    Timer1->OnTimer = [this](TObject& sender) { Timer1Timer(sender); };
}
