// The store's side of the registry-editor round trip:
//   reg_file_tool save FILE [SLOT PATH]   what "保存終了" does with the dialog as loaded from FILE,
//                                         sound slot SLOT (1-8) set to PATH first
//   reg_file_tool resave FILE             FILE read and written back, nothing changed
//   reg_file_tool dump FILE               every key and value, one line each, in hex
//   reg_file_tool format FILE             REGEDIT4, REGEDIT4-932 or 5.00: the form FILE is in
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>

#include "reg_file.h"
#include "reg_file_backend.h"
#include "settings_store.h"
#include "store_fakes.h"

namespace {

std::string Hex(const std::string& bytes)
{
    std::string out;
    char digits[4];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

int Save(const std::string& file, int argc, char** argv)
{
    mirtel::TRegFileBackend backend(file);
    mirtel::TSettingsStore store(backend);
    mirtel::test::FakeWindow window;
    mirtel::test::FakeDialog dialog;
    mirtel::TClockSettings live;
    try {
        store.LoadAtStartup(live, window);
        store.LoadDialogValues(dialog);
        if (argc == 5)
            dialog.Sounds.at(std::stoi(argv[3]) - 1) = argv[4];
        store.SaveDialogValues(dialog, window);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    for (const std::string& notice : store.TakeNotices())
        std::cerr << notice << '\n';
    return 0;
}

int Dump(const mirtel::TRegFile& file)
{
    for (const auto& key : file.Keys())
        for (const auto& [name, value] : key.Values)
            std::cout << key.Path << '\t' << name << '\t' << static_cast<unsigned>(value.Type) << '\t' << Hex(value.Data) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc >= 3 ? argv[1] : "";
    if (command == "save" && (argc == 3 || argc == 5))
        return Save(argv[2], argc, argv);
    if (command != "dump" && command != "format" && command != "resave") {
        std::cerr << "usage: reg_file_tool save FILE [SLOT PATH] | resave FILE | dump FILE | format FILE\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto parsed = mirtel::TRegFile::Parse(bytes.str());
    if (auto* error = std::get_if<mirtel::TRegFile::TParseError>(&parsed)) {
        std::cerr << argv[2] << ": " << error->Line << ": " << error->What << '\n';
        return 1;
    }
    const auto& file = std::get<mirtel::TRegFile>(parsed);
    if (command == "dump")
        return Dump(file);
    if (command == "resave") {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << file.Serialize();
        return out.flush() ? 0 : 1;
    }
    switch (file.Format()) {
    case mirtel::TRegFile::TFormat::Regedit4: std::cout << "REGEDIT4\n"; break;
    case mirtel::TRegFile::TFormat::Regedit4Cp932: std::cout << "REGEDIT4-932\n"; break;
    case mirtel::TRegFile::TFormat::Regedit5: std::cout << "5.00\n"; break;
    }
    return 0;
}
