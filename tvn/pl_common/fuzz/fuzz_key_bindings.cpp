// libFuzzer target: any bytes as the key-binding file (controller options),
// read with a keyboard, a mouse and a joystick attached. Loads them, saves
// the bindings and loads them again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FakeInputSource.h"
#include "PLCO_ControllerOptions.h"
#include "QI_Input.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static FakeInputSource ourSource;
	static bool ourReadyFlag = [] {
		ourSource.AddKeyboard().myKeyDisplayNames[17] = u"W";
		ourSource.AddMouse();
		ourSource.AddJoystick();
		QI_InputDInput::SetSource(&ourSource);
		return QI_InputDInput::Create(FakeWindow());
	}();
	if (!ourReadyFlag)
		return 0;

	const std::string input = FuzzFolder() + "/bindings.txt";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	PLCO_ControllerOptions options;
	if (!options.Load(input.c_str()))
		return 0;
	(void)options.GetConsoleToggleKey();
	const std::string copy = FuzzFolder() + "/bindings_copy.txt";
	PLCO_ControllerOptions again;
	if (options.Save(copy.c_str()) && !again.Load(copy.c_str()))
		std::abort();
	return 0;
}
