// The configuration dialog's two templates as this program carries them:
// frame, caption, font, and every control with its identifier, kind, text,
// place, size and styles, in tab order.
#include "settings/dialog/config_dialog_ids.h"
#include "tests/dialog/program_under_test.h"

#include <windows.h>

#include <commctrl.h>

#include <cwctype>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// ---- Reading a DLGTEMPLATEEX -------------------------------------------------

class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    bool failed() const { return failed_; }
    WORD word() { return static_cast<WORD>(take(2)); }
    DWORD dword() { return take(4); }
    short coordinate() { return static_cast<short>(word()); }
    void alignTo4() { at_ = (at_ + 3) & ~std::size_t(3); }
    // A name or an ordinal (0xFFFF then the number); text comes back as is.
    std::wstring nameOrOrdinal(WORD& ordinal)
    {
        ordinal = 0;
        if (peekWord() == 0xFFFF) {
            word();
            ordinal = word();
            return {};
        }
        return text();
    }
    std::wstring text()
    {
        std::wstring result;
        for (WORD c; !failed_ && (c = word()) != 0;)
            result += static_cast<wchar_t>(c);
        return result;
    }
    BYTE byte() { return static_cast<BYTE>(take(1)); }
    void skip(std::size_t bytes) { at_ += bytes; failed_ = failed_ || at_ > size_; }

private:
    WORD peekWord() const { return at_ + 2 <= size_ ? static_cast<WORD>(data_[at_] | data_[at_ + 1] << 8) : 0; }
    DWORD take(std::size_t bytes)
    {
        if (at_ + bytes > size_) {
            failed_ = true;
            return 0;
        }
        DWORD value = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            value |= DWORD(data_[at_ + i]) << (8 * i);
        at_ += bytes;
        return value;
    }
    const BYTE* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

struct Box {
    short x, y, cx, cy;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && cx == o.cx && cy == o.cy; }
};
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << b.x << "," << b.y << " " << b.cx << "x" << b.cy;
}

struct Item {
    DWORD exStyle, style;
    Box box;
    int id;
    WORD classAtom;
    std::wstring className;
    WORD textOrdinal;
    std::wstring text;
};

struct Template {
    DWORD exStyle = 0, style = 0;
    Box box = {};
    WORD menuOrdinal = 0, classOrdinal = 0;
    std::wstring menu, windowClass, title, typeface;
    WORD pointSize = 0;
    std::vector<Item> items;
    bool valid = false;
};

Template parseTemplate(const BYTE* data, std::size_t size)
{
    Template t;
    Reader r(data, size);
    if (r.word() != 1 || r.word() != 0xFFFF) // DLGTEMPLATEEX
        return t;
    r.dword(); // help id
    t.exStyle = r.dword();
    t.style = r.dword();
    const WORD count = r.word();
    t.box = {r.coordinate(), r.coordinate(), r.coordinate(), r.coordinate()};
    t.menu = r.nameOrOrdinal(t.menuOrdinal);
    t.windowClass = r.nameOrOrdinal(t.classOrdinal);
    t.title = r.text();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.word();
        r.word(); // weight
        r.byte(); // italic
        r.byte(); // character set
        t.typeface = r.text();
    }
    for (WORD i = 0; i < count && !r.failed(); ++i) {
        r.alignTo4();
        Item item;
        r.dword(); // help id
        item.exStyle = r.dword();
        item.style = r.dword();
        item.box = {r.coordinate(), r.coordinate(), r.coordinate(), r.coordinate()};
        item.id = static_cast<int>(r.dword());
        item.className = r.nameOrOrdinal(item.classAtom);
        item.text = r.nameOrOrdinal(item.textOrdinal);
        r.skip(r.word()); // creation data
        t.items.push_back(item);
    }
    t.valid = !r.failed();
    return t;
}

// ---- What the templates must hold -------------------------------------------

enum Kind { DefaultButton, PushButton, DropDownList, CheckBox, DetailSlider, VolumeSlider, GroupBox, Label, Picture };

struct KindTraits {
    const wchar_t* className; // in lower case
    DWORD style;              // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle;
};

KindTraits traitsOf(Kind kind)
{
    switch (kind) {
    case DefaultButton: return {L"button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
    case PushButton: return {L"button", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case DropDownList: return {L"combobox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case CheckBox: return {L"button", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case DetailSlider: return {L"msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, WS_EX_TRANSPARENT};
    case VolumeSlider: return {L"msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, WS_EX_TRANSPARENT};
    case GroupBox: return {L"button", BS_GROUPBOX, 0};
    case Label: return {L"static", SS_LEFT | WS_GROUP, 0};
    case Picture: return {L"static", SS_BITMAP, WS_EX_STATICEDGE};
    }
    return {};
}

// A template names a system class by its atom or by its name in any case.
std::wstring classOf(const Item& item)
{
    switch (item.classAtom) {
    case 0x80: return L"button";
    case 0x82: return L"static";
    case 0x85: return L"combobox";
    default: break;
    }
    std::wstring name = item.className;
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(towlower(c));
    return name;
}

struct Row {
    int id;
    Kind kind;
    const wchar_t* english;
    const wchar_t* russian;
    Box englishBox;
    Box russianBox;
};

constexpr short russianLabelWidth = QM_RUSSIAN_RESOLUTION_LABEL_WIDTH;

// In template order, which is the tab order. The picture's text is bitmap 110.
const Row rows[] = {
    {1007, DefaultButton, L"OK", L"OK", {305, 21, 54, 14}, {305, 21, 54, 14}},
    {1009, PushButton, L"Cancel", L"Cancel", {305, 38, 54, 14}, {305, 38, 54, 14}},
    {1000, PushButton, L"Home Page", L"Сайт", {305, 55, 54, 14}, {305, 55, 54, 14}},
    {1004, DropDownList, L"", L"", {187, 35, 110, 53}, {187, 35, 110, 53}},
    {1005, CheckBox, L"Use desktop settings", L"Текущие настройки", {187, 63, 82, 10}, {187, 63, 83, 10}},
    {1036, CheckBox, L"Exit on mouse move", L"Выход по движению мыши", {187, 91, 79, 10}, {187, 91, 106, 10}},
    {1027, DetailSlider, L"", L"", {22, 133, 126, 12}, {22, 133, 126, 12}},
    {1015, CheckBox, L"Play music", L"Проигрывать музыку", {188, 131, 49, 10}, {188, 131, 89, 10}},
    {1035, VolumeSlider, L"", L"", {234, 145, 101, 12}, {251, 145, 75, 12}},
    {-1, GroupBox, L"Settings", L"Настройки", {178, 5, 185, 108}, {178, 5, 185, 108}},
    {-1, Label, L"Resolution", L"Разрешение экрана", {187, 21, 54, 8}, {187, 21, russianLabelWidth, 8}},
    {-1, GroupBox, L"Music", L"Музыка", {178, 118, 185, 46}, {178, 118, 185, 46}},
    {-1, Label, L"Volume:", L"Громкость:", {188, 147, 26, 8}, {188, 147, 40, 8}},
    {-1, Label, L"min", L"тихо", {220, 147, 12, 8}, {232, 147, 16, 8}},
    {-1, Label, L"max", L"громко", {338, 147, 17, 8}, {331, 147, 26, 8}},
    {-1, GroupBox, L"", L"", {5, 5, 165, 108}, {5, 5, 165, 108}},
    {1045, Picture, nullptr, nullptr, {7, 11, 191, 82}, {7, 11, 191, 82}},
    {-1, GroupBox, L"Graphics Detail", L"Детализация", {5, 118, 165, 46}, {5, 118, 165, 46}},
    {-1, Label, L"Low", L"низкая", {22, 149, 14, 8}, {17, 149, 25, 8}},
    {-1, Label, L"High", L"высокая", {135, 149, 16, 8}, {130, 149, 30, 8}},
    {-1, Label, L"Medium", L"средняя", {72, 149, 26, 8}, {72, 149, 29, 8}},
    {1051, CheckBox, L"Fullscreen antialiasing", L"Сглаживание", {187, 77, 85, 10}, {187, 77, 61, 10}},
};

struct Language {
    const char* name;
    int templateId;
    WORD language;
    bool russian;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const Language languages[] = {
    {"English", CONFIG_DIALOG_ENGLISH, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), false},
    {"Russian", CONFIG_DIALOG_RUSSIAN, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), true},
};

class DialogTemplate : public testing::TestWithParam<Language> {
protected:
    Template dialog;
    void SetUp() override
    {
        HMODULE self = GetModuleHandleA(nullptr);
        HRSRC info = FindResourceExA(self, RT_DIALOG, MAKEINTRESOURCEA(GetParam().templateId), GetParam().language);
        ASSERT_NE(info, nullptr) << "no template " << GetParam().templateId << " in its language";
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self, info)));
        dialog = parseTemplate(data, SizeofResource(self, info));
        ASSERT_TRUE(dialog.valid);
    }
};

TEST_P(DialogTemplate, IsStoredInItsLanguageOnly)
{
    std::vector<WORD> found;
    EnumResourceLanguagesA(
        GetModuleHandleA(nullptr), RT_DIALOG, MAKEINTRESOURCEA(GetParam().templateId),
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    EXPECT_EQ(found, std::vector<WORD>{GetParam().language});
}

TEST_P(DialogTemplate, FrameCaptionAndFont)
{
    EXPECT_EQ(dialog.style, DWORD(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER |
                                  DS_SETFONT | DS_3DLOOK));
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.box, (Box{0, 0, 369, 250}));
    EXPECT_EQ(dialog.title, L"Quillmere v1.7");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.typeface, L"MS Sans Serif");
    EXPECT_TRUE(dialog.menu.empty() && dialog.menuOrdinal == 0);
    EXPECT_TRUE(dialog.windowClass.empty() && dialog.classOrdinal == 0);
}

TEST_P(DialogTemplate, ControlsInTabOrder)
{
    ASSERT_EQ(dialog.items.size(), std::size(rows));
    // Nothing lies below the lower group boxes, which the window cuts off.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const Item& item = dialog.items[i];
        const KindTraits traits = traitsOf(row.kind);
        SCOPED_TRACE(testing::Message() << "control " << i << " (id " << row.id << ")");
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(classOf(item), traits.className);
        EXPECT_EQ(item.style, traits.style | WS_CHILD | WS_VISIBLE);
        EXPECT_EQ(item.exStyle, traits.exStyle);
        EXPECT_EQ(item.box, GetParam().russian ? row.russianBox : row.englishBox);
        EXPECT_LE(item.box.y + item.box.cy, 164);
        if (row.kind == Picture) {
            EXPECT_EQ(item.textOrdinal, CONFIG_DIALOG_PICTURE_BITMAP);
        } else {
            EXPECT_EQ(item.textOrdinal, 0);
            EXPECT_EQ(item.text, GetParam().russian ? row.russian : row.english);
        }
    }
}

QM_INSTANTIATE(DialogTemplate, testing::ValuesIn(languages),
               [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
