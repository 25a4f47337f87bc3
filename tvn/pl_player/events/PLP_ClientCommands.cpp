/*
 * Keeps the table of script functions the host may call and checks each incoming call against it.
 * Register fills myFunctions with a name and one type letter per argument; Check looks the name
 * up, has the argument text read into typed values and fits those to the letters. Both ways in
 * apply the same name rule. A refused call leaves the argument list empty.
 */
#include "PLP_ClientCommands.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	bool locCommandNameIsValid(const char* aName)
	{
		if (!aName || !aName[0] || aName[0] == '_')
			return false;
		const size_t length = std::strlen(aName);
		if (length > PLP_ClientCommands::MAX_NAME_LENGTH)
			return false;
		// Explicit ranges keep the test independent of the locale; bytes above 127 fail whether
		// char is signed or not.
		for (size_t i = 0; i < length; ++i)
		{
			const char c = aName[i];
			const bool wordFlag = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
			if (!wordFlag)
				return false;
		}
		// A leading digit is refused: "fast2" passes, "2fast" does not.
		return !(aName[0] >= '0' && aName[0] <= '9');
	}

	// Converts in place. Integer 1 fits 'i', 'f' and 'b'; a float never fits 'i'.
	bool locArgumentFits(PLP_ClientCommands::Argument& anArgument, char aType)
	{
		if (anArgument.myType == aType)
			return true;
		if (aType == PLP_ClientCommands::ARGUMENT_FLOAT && anArgument.myType == PLP_ClientCommands::ARGUMENT_INT)
		{
			anArgument.myType = PLP_ClientCommands::ARGUMENT_FLOAT;
			anArgument.myFloat = static_cast<f64>(anArgument.myInt);
			return true;
		}
		// The wire has no truth values: the host sends True and False as
		// the integers 1 and 0.
		if (aType == PLP_ClientCommands::ARGUMENT_BOOL && anArgument.myType == PLP_ClientCommands::ARGUMENT_INT &&
			(anArgument.myInt == 0 || anArgument.myInt == 1))
		{
			// Only the type changes; the value stays in myInt.
			anArgument.myType = PLP_ClientCommands::ARGUMENT_BOOL;
			return true;
		}
		return false;
	}
}

bool PLP_ClientCommands::Register(const char* aName, const char* aSignature)
{
	if (!locCommandNameIsValid(aName))
	{
		QC_ERROR("PLP_ClientCommands::Register(): '%s' cannot be called by the host", aName ? aName : "");
		return false;
	}
	const char* signature = aSignature ? aSignature : "";
	// strspn gives the length of the leading run of known letters: "if" gives 2 of 2, "ix" only 1
	// of 2.
	if (std::strlen(signature) > MAX_ARGUMENTS || std::strspn(signature, "ifsb") != std::strlen(signature))
	{
		QC_ERROR("PLP_ClientCommands::Register(): argument types '%s' of '%s' refused", signature, aName);
		return false;
	}
	// Searched before the size test, so a known name can be registered again in a full table.
	for (Function& function : myFunctions)
	{
		if (function.myName == aName)
		{
			function.mySignature = signature;
			return true;
		}
	}
	if (myFunctions.size() >= MAX_FUNCTIONS)
	{
		QC_ERROR("PLP_ClientCommands::Register(): table full, '%s' refused", aName);
		return false;
	}
	myFunctions.push_back(Function{ aName, signature });
	return true;
}

const PLP_ClientCommands::Function* PLP_ClientCommands::PrivFind(const char* aName) const
{
	if (!locCommandNameIsValid(aName))
		return nullptr;
	for (const Function& function : myFunctions)
	{
		// The pointer is into myFunctions, so a later Register or Clear can invalidate it.
		if (function.myName == aName)
			return &function;
	}
	return nullptr;
}

bool PLP_ClientCommands::IsRegistered(const char* aName) const
{
	return PrivFind(aName) != nullptr;
}

bool PLP_ClientCommands::ParseArguments(const char* anArgumentText, std::vector<Argument>& someArguments)
{
	someArguments.clear();
	if (!anArgumentText)
		return false;
	const size_t length = std::strlen(anArgumentText);
	if (length > MAX_ARGUMENT_TEXT)
		return false;
	if (PLCO_ReadScriptArguments(anArgumentText, static_cast<u32>(length), someArguments) && someArguments.size() <= MAX_ARGUMENTS)
		return true;
	someArguments.clear();
	return false;
}

PLP_ClientCommands::Result PLP_ClientCommands::Check(const char* aName, const char* anArgumentText, std::vector<Argument>& someArguments) const
{
	someArguments.clear();
	const Function* function = PrivFind(aName);
	if (!function)
		return CALL_NOT_REGISTERED;
	if (!ParseArguments(anArgumentText, someArguments))
		return CALL_BAD_ARGUMENTS;
	bool fitFlag = someArguments.size() == function->mySignature.size();
	for (size_t i = 0; fitFlag && i < someArguments.size(); ++i)
		fitFlag = locArgumentFits(someArguments[i], function->mySignature[i]);
	if (!fitFlag)
	{
		// Earlier values may already be converted: for "fb" and (3, 2), 3 became 3.0 before 2
		// failed.
		someArguments.clear();
		return CALL_WRONG_ARGUMENTS;
	}
	return CALL_OK;
}
