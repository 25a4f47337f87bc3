// libFuzzer target: any bytes as the files the console reads from outside,
// through its commands: the variables file ("Load"), a console script
// ("Exec", whose lines run as typed) and the macros file ("LoadMacros"),
// whose macros are then played. The console has a variable of each kind,
// and a keyboard and mouse attached for the binding and key commands; the
// commands that write files are removed, so a script cannot write outside
// the fuzz folder. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QR_Console.h"

#include "FakeInputSource.h"
#include "QI_Input.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static FakeInputSource ourSource;
	static bool ourReadyFlag = [] {
		ourSource.AddKeyboard();
		ourSource.AddMouse();
		QI_InputDInput::SetSource(&ourSource);
		return QI_InputDInput::Create(FakeWindow());
	}();
	if (!ourReadyFlag)
		return 0;
	const std::string name = FuzzFolder() + "/input";
	if (!FuzzWriteInput(name, aData, aSize))
		return 0;

	static s32 ourNumber;
	static f32 ourSpeed;
	static f32 ourPosition[3];
	static bool ourFlag;
	static QC_Str<char> ourName;
	QR_Console console;
	console.AddVariable("Number", &ourNumber);
	console.AddVariable("Speed", &ourSpeed);
	console.AddVariable("Position", ourPosition, QR_CONSOLE_VAR_VECTOR3);
	console.AddVariable("Flag", &ourFlag);
	console.AddVariable("Name", &ourName);
	for (const char* writer : {"Save", "SaveMacros"})
		console.Remove(writer);

	for (const char* command : {"Load ", "Exec ", "LoadMacros "})
		console.ExecCommand((command + name).c_str(), false);
	for (s32 i = 0; i < console.GetMacroCount(); ++i)
		console.ExecCommand((std::string("PlayMacro ") + console.GetMacro(i).myName.GetText()).c_str(), false);
	console.SetDisplayMode(QR_CONSOLE_SMALL);
	console.Update();
	return 0;
}
