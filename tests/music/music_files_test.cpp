// The files a full-screen run writes for its music in the temporary directory:
// which names are its own, which files an earlier run left behind go, and
// temporary directories named in any script or too long for a path.
#include "host/run/leftover_files.h"
#include "host/run/temporary_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const std::string moduleBytes = "Extended Module: a module of the run's own, as it writes it";

// A fresh temporary directory of the process (TMP and TEMP), under a name
// outside ANSI code pages; emptied and given back afterwards.
class MusicFiles : public ::testing::Test {
protected:
    MusicFiles()
    {
        wchar_t system[MAX_PATH];
        GetTempPathW(MAX_PATH, system);
        directory = std::wstring(system) + L"Музыка-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(directory.c_str(), nullptr);
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH] = L"";
            GetEnvironmentVariableW(name, value, MAX_PATH);
            saved.push_back(value);
        }
        useTemporaryDirectory(directory);
    }

    ~MusicFiles() override
    {
        SetEnvironmentVariableW(L"TMP", saved[0].c_str());
        SetEnvironmentVariableW(L"TEMP", saved[1].c_str());
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((directory + L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring path = directory + found.cFileName;
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW(path.c_str());
                else if (found.cFileName[0] != L'.')
                    RemoveDirectoryW(path.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(directory.c_str());
    }

    static void useTemporaryDirectory(const std::wstring& path)
    {
        SetEnvironmentVariableW(L"TMP", path.c_str());
        SetEnvironmentVariableW(L"TEMP", path.c_str());
    }

    void write(const wchar_t* name, const std::string& content) const
    {
        HANDLE file = CreateFileW((directory + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(file);
    }

    bool exists(const wchar_t* name) const
    {
        return GetFileAttributesW((directory + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring directory;
    std::vector<std::wstring> saved;
};

TEST(TemporaryFileNames, OnlyThePrefixEightCapitalHexDigitsAndTheExtension)
{
    const struct {
        const wchar_t* name;
        bool ours;
    } cases[] = {
        {L"mus0123ABCD.xm", true},   {L"mus00000000.xm", true},    {L"musFFFFFFFF.xm", true},
        {L"mus0123abcd.xm", false},  {L"mus0123ABC.xm", false},    {L"mus0123ABCDE.xm", false},
        {L"mus0123ABCG.xm", false},  {L"bas0123ABCD.xm", false},   {L"mus0123ABCD.tmp", false},
        {L"mus0123ABCD.xm.1", false}, {L"Mus0123ABCD.xm", false},  {L"mus.xm", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTemporaryFileName(c.name, L"mus", L".xm"), c.ours) << std::string(c.name, c.name + wcslen(c.name));
}

TEST_F(MusicFiles, OnlyLeftoversThatAreSurelyOursGo)
{
    std::string changed = moduleBytes;
    changed[10] ^= 1;
    const struct {
        const wchar_t* name;
        std::string content;
        bool removed;
    } cases[] = {
        {L"mus00000001.xm", moduleBytes, true},
        {L"mus00000002.xm", moduleBytes.substr(0, 7), true}, // a run killed while writing it
        {L"mus00000003.xm", "", false},
        {L"mus00000004.xm", moduleBytes + "!", false},
        {L"mus00000005.xm", changed, false},
        {L"mus0000000a.xm", moduleBytes, false},
        {L"bas00000006.xm", moduleBytes, false},
        {L"mus00000007.tmp", moduleBytes, false},
        {L"mus00000008.xm", moduleBytes, false}, // held open below: a run that is using it
    };
    for (const auto& c : cases)
        write(c.name, c.content);
    HANDLE held = CreateFileW((directory + L"mus00000008.xm").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CreateDirectoryW((directory + L"mus00000009.xm").c_str(), nullptr);

    removeLeftoverFiles(L"mus", L".xm", moduleBytes.data(), DWORD(moduleBytes.size()));

    CloseHandle(held);
    for (const auto& c : cases)
        EXPECT_EQ(exists(c.name), !c.removed) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_TRUE(exists(L"mus00000009.xm")) << "a folder";
}

TEST_F(MusicFiles, AFileIsWrittenHeldAndRemovedUnderAWidePath)
{
    TemporaryFile file;
    ASSERT_TRUE(writeTemporaryFile(L"mus", L".xm", moduleBytes.data(), DWORD(moduleBytes.size()), file));
    const std::wstring path = file.path;
    ASSERT_EQ(path.compare(0, directory.size(), directory), 0);
    EXPECT_TRUE(isTemporaryFileName(path.c_str() + directory.size(), L"mus", L".xm"));

    std::string content(moduleBytes.size() + 1, '\0');
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << "readers are let in";
    DWORD read = 0;
    ReadFile(reader, content.data(), DWORD(content.size()), &read, nullptr);
    CloseHandle(reader);
    EXPECT_EQ(content.substr(0, read), moduleBytes);

    // Held: neither deleted by another nor taken for a leftover by the next run.
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    removeLeftoverFiles(L"mus", L".xm", moduleBytes.data(), DWORD(moduleBytes.size()));
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);

    removeTemporaryFile(file);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(file.path[0], L'\0');
    EXPECT_EQ(file.hold, INVALID_HANDLE_VALUE);
    removeTemporaryFile(file); // nothing left to remove: harmless
}

TEST_F(MusicFiles, NoFileWhereTheTemporaryDirectoryCannotTakeOne)
{
    const struct {
        const char* what;
        std::wstring directory;
    } cases[] = {
        {"missing", directory + L"missing\\"},
        // Fits in a path itself, but not with a file's name added.
        {"too long for a file in it", directory + std::wstring(MAX_PATH - 12 - directory.size(), L'd') + L"\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.directory.size(), size_t(MAX_PATH));
        useTemporaryDirectory(c.directory);
        TemporaryFile file;
        EXPECT_FALSE(writeTemporaryFile(L"mus", L".xm", moduleBytes.data(), DWORD(moduleBytes.size()), file));
        EXPECT_EQ(file.path[0], L'\0');
        EXPECT_EQ(file.hold, INVALID_HANDLE_VALUE);
    }
}

} // namespace
