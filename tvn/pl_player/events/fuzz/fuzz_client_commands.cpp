// libFuzzer target: any bytes as a call of a client function sent by the
// host (ClientPythonCommand): the first line is the function's name, the
// rest the text of its argument tuple. The call is checked against a few
// registrations of every argument type, and the tuple is read on its own.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLP_ClientCommands.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static PLP_ClientCommands commands = [] {
		PLP_ClientCommands table;
		(void)table.Register("ShowHint", "s");
		(void)table.Register("SetScore", "if");
		(void)table.Register("Toggle", "b");
		(void)table.Register("Mixed", "ifsb");
		(void)table.Register("NoArguments", "");
		return table;
	}();
	const std::string text(reinterpret_cast<const char*>(aData), aSize);
	const size_t end = text.find('\n');
	const std::string name = text.substr(0, end);
	const std::string arguments = end == std::string::npos ? std::string() : text.substr(end + 1);
	std::vector<PLP_ClientCommands::Argument> values;
	(void)commands.Check(name.c_str(), arguments.c_str(), values);
	values.clear();
	(void)PLP_ClientCommands::ParseArguments(arguments.c_str(), values);
	return 0;
}
