// libFuzzer target: any bytes as a compiled data file (".ice"), with a small
// sound localisation table beside it. Loads them and walks the whole tree
// through every accessor, references followed. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "Ice.h"

#include "FuzzFiles.h"

#include <cstring>
#include <string>

namespace
{
	const char ourTable[] = "\xEF\xBB\xBF" "a.b\tfirst\r\nc.d\tsecond\\nline\r\ne.f\t<empty>\r\n";

	void Walk(const Ice* aNode, s32 aDepth, s32& aLeft)
	{
		if (--aLeft < 0 || aDepth > 300)
			return;
		const char* value = Ice::GetValue(aNode);
		volatile size_t length = value ? std::strlen(value) : 0;
		(void)length;
		(void)Ice::GetValueInt(aNode);
		(void)Ice::GetValueFloat(aNode);
		(void)Ice::GetValueBool(aNode);
		(void)Ice::GetValueLocString(aNode);
		(void)Ice::GetFileName(aNode);
		(void)Ice::GetVector3(aNode);
		(void)Ice::GetColorARGB(aNode);
		(void)Ice::IsReference(aNode);
		(void)Ice::GetMember(aNode, "myName.myValue", Ice::FAIL_SILENT);
		(void)Ice::GetMemberValueInt(Ice::FAIL_SILENT, "A", aNode);
		u32 count = Ice::GetNumMembers(aNode, true);
		for (u32 i = 0; i < count && i < 64; ++i)
		{
			const Ice* member = Ice::GetMemberAtIndex(aNode, i);
			(void)Ice::GetMemberHashed(aNode, Ice::GetName(member));
			Walk(member, aDepth + 1, aLeft);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourTableFlag = FuzzWriteInput(FuzzFolder() + "/input.loc",
		reinterpret_cast<const uint8_t*>(ourTable), sizeof(ourTable) - 1);
	(void)ourTableFlag;

	const std::string input = FuzzFolder() + "/input.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	Ice* root = Ice::Create(input.c_str());
	s32 left = 4096;
	Walk(root, 0, left);
	Ice::Delete(root);
	return 0;
}
