// The client script host of the tests: the client modules registered, the
// interpreter started with tvn.game, a client script written into a folder
// and run, and a namespace that sees tvn.player, tvn.player.gui (as gui) and
// raises(call), the text "Type: message" of what the call raised ("no
// error" when it ran).
#pragma once

#include "ScriptTestInterpreter.h"
#include "TVNP_Python.h"

#include <cstddef>
#include <fstream>
#include <string>

namespace TVNP_ClientScriptTest
{
	// The host of aScript (written as aFolder/client.py), or null.
	inline TVNP_Python* StartHost(const std::string& aFolder, const std::string& aScript)
	{
		EXPECT_TRUE(TVNP_Python::RegisterModules());
		ScriptTest::StartWithGame();
		const std::string path = aFolder + "/client.py";
		std::ofstream(path, std::ios::binary) << aScript;
		return TVNP_Python::Create(path.c_str());
	}

	// A call and the start of the text raises() gives for it.
	struct ErrorCase
	{
		const char* myCall;
		const char* myError;
	};
	template <size_t N>
	void ExpectErrors(PyObject* aNamespace, const ErrorCase (&someCases)[N])
	{
		for (const ErrorCase& c : someCases)
		{
			SCOPED_TRACE(c.myCall);
			const std::string error = ScriptTest::Text(aNamespace, std::string("raises(lambda: ") + c.myCall + ")");
			EXPECT_EQ(error.substr(0, std::string(c.myError).size()), c.myError);
		}
	}

	// The namespace of the tests' expressions (a new reference).
	inline PyObject* NewNamespace()
	{
		PyObject* globals = ScriptTest::NewNamespace();
		EXPECT_EQ(ScriptTest::Run(globals, "import tvn.player, tvnp, ccamera, csound, cmovieplayer\n"
										   "from tvn.player import gui\n"
										   "def raises(aCall):\n"
										   "    try:\n"
										   "        aCall()\n"
										   "    except Exception as e:\n"
										   "        return type(e).__name__ + ': ' + str(e)\n"
										   "    return 'no error'\n"),
			"");
		return globals;
	}
}
