// libFuzzer target: any bytes as the key-binding file (controller options),
// read with a keyboard, a mouse and a joystick attached. Loads them, saves
// the bindings and loads them again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FakeInputSource.h"
#include "PLCO_ControllerOptions.h"
#include "QI_Input.h"

#include "FuzzFiles.h"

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

	PLCO_ControllerOptions* options = FuzzLoadSaveLoad<PLCO_ControllerOptions>(aData, aSize, "bindings.txt");
	if (options)
		(void)options->GetConsoleToggleKey();
	delete options;
	return 0;
}
