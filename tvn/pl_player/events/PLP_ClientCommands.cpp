#include "PLP_ClientCommands.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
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
		for (size_t i = 0; i < length; ++i)
		{
			const char c = aName[i];
			const bool wordFlag = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
			if (!wordFlag)
				return false;
		}
		return !(aName[0] >= '0' && aName[0] <= '9');
	}

	// A reader of one tuple literal over a bounded cursor.
	class LiteralReader
	{
	public:
		LiteralReader(const u8* aText, u32 aSize) : myCursor(aText, aSize) {}

		bool ReadTuple(std::vector<PLP_ClientCommands::Argument>& someArguments)
		{
			someArguments.clear();
			PrivSkipBlanks();
			if (!PrivTake('('))
				return false;
			PrivSkipBlanks();
			if (PrivTake(')'))
				return PrivAtEnd();
			while (true)
			{
				if (someArguments.size() >= PLP_ClientCommands::MAX_ARGUMENTS)
					return false;
				PLP_ClientCommands::Argument argument;
				if (!PrivReadValue(argument))
					return false;
				someArguments.push_back(argument);
				PrivSkipBlanks();
				if (PrivTake(')'))
					return PrivAtEnd();
				if (!PrivTake(','))
					return false;
				PrivSkipBlanks();
				// A one-element tuple ends in ",)".
				if (PrivTake(')'))
					return PrivAtEnd();
			}
		}

	private:
		int PrivPeek() const { return myCursor.GetRemaining() > 0 ? *myCursor.GetCurrent() : -1; }
		bool PrivTake(char aChar)
		{
			if (PrivPeek() != static_cast<u8>(aChar))
				return false;
			(void)myCursor.Skip(1);
			return true;
		}
		void PrivSkipBlanks()
		{
			while (PrivPeek() == ' ')
				(void)myCursor.Skip(1);
		}
		bool PrivAtEnd()
		{
			PrivSkipBlanks();
			return myCursor.GetRemaining() == 0;
		}
		bool PrivWord(const char* aWord)
		{
			const u32 length = static_cast<u32>(std::strlen(aWord));
			if (myCursor.GetRemaining() < length || std::memcmp(myCursor.GetCurrent(), aWord, length) != 0)
				return false;
			return myCursor.Skip(length);
		}

		bool PrivReadValue(PLP_ClientCommands::Argument& anArgument)
		{
			const int first = PrivPeek();
			if (first == '\'' || first == '"')
				return PrivReadText(anArgument);
			if (PrivWord("True") || PrivWord("False"))
			{
				anArgument.myType = PLP_ClientCommands::ARGUMENT_BOOL;
				// Both words end in "e"; the letter before tells them apart.
				anArgument.myInt = myCursor.GetCurrent()[-2] == 'u' ? 1 : 0;
				return true;
			}
			return PrivReadNumber(anArgument);
		}

		bool PrivReadNumber(PLP_ClientCommands::Argument& anArgument)
		{
			char text[64];
			u32 length = 0;
			bool floatFlag = false;
			bool digitFlag = false;
			while (length + 1 < sizeof(text))
			{
				const int c = PrivPeek();
				const bool signFlag = (c == '-' || c == '+') && (length == 0 || text[length - 1] == 'e' || text[length - 1] == 'E');
				if (c >= '0' && c <= '9')
					digitFlag = true;
				else if (c == '.' || c == 'e' || c == 'E')
					floatFlag = true;
				else if (!signFlag)
					break;
				text[length++] = static_cast<char>(c);
				(void)myCursor.Skip(1);
			}
			text[length] = 0;
			if (!digitFlag || length + 1 >= sizeof(text))
				return false;
			char* end = nullptr;
			errno = 0;
			if (floatFlag)
			{
				anArgument.myType = PLP_ClientCommands::ARGUMENT_FLOAT;
				anArgument.myFloat = std::strtod(text, &end);
				return end == text + length && errno == 0 && std::isfinite(anArgument.myFloat);
			}
			anArgument.myType = PLP_ClientCommands::ARGUMENT_INT;
			anArgument.myInt = std::strtoll(text, &end, 10);
			return end == text + length && errno == 0;
		}

		static void PrivAppendUtf8(std::string& aText, u32 aCode)
		{
			if (aCode < 0x80)
				aText += static_cast<char>(aCode);
			else if (aCode < 0x800)
			{
				aText += static_cast<char>(0xC0 | (aCode >> 6));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
			else if (aCode < 0x10000)
			{
				aText += static_cast<char>(0xE0 | (aCode >> 12));
				aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
			else
			{
				aText += static_cast<char>(0xF0 | (aCode >> 18));
				aText += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
				aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
		}

		bool PrivReadHex(u32 aDigits, u32& aCode)
		{
			aCode = 0;
			for (u32 i = 0; i < aDigits; ++i)
			{
				const int c = PrivPeek();
				u32 digit;
				if (c >= '0' && c <= '9')
					digit = u32(c - '0');
				else if (c >= 'a' && c <= 'f')
					digit = u32(c - 'a' + 10);
				else if (c >= 'A' && c <= 'F')
					digit = u32(c - 'A' + 10);
				else
					return false;
				aCode = aCode * 16 + digit;
				(void)myCursor.Skip(1);
			}
			return aCode <= 0x10FFFF && (aCode < 0xD800 || aCode > 0xDFFF);
		}

		bool PrivReadText(PLP_ClientCommands::Argument& anArgument)
		{
			const int quote = myCursor.ReadU8();
			anArgument.myType = PLP_ClientCommands::ARGUMENT_TEXT;
			while (true)
			{
				const int c = PrivPeek();
				if (c < 0)
					return false;
				(void)myCursor.Skip(1);
				if (c == quote)
					return true;
				if (c != '\\')
				{
					anArgument.myText += static_cast<char>(c);
					continue;
				}
				const int escaped = PrivPeek();
				if (escaped < 0)
					return false;
				(void)myCursor.Skip(1);
				u32 code = 0;
				switch (escaped)
				{
				case '\\': anArgument.myText += '\\'; break;
				case '\'': anArgument.myText += '\''; break;
				case '"': anArgument.myText += '"'; break;
				case 'n': anArgument.myText += '\n'; break;
				case 'r': anArgument.myText += '\r'; break;
				case 't': anArgument.myText += '\t'; break;
				case 'x':
					if (!PrivReadHex(2, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				case 'u':
					if (!PrivReadHex(4, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				case 'U':
					if (!PrivReadHex(8, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				default: return false;
				}
			}
		}

		QC_ByteReader myCursor;
	};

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
	if (std::strlen(signature) > MAX_ARGUMENTS || std::strspn(signature, "ifsb") != std::strlen(signature))
	{
		QC_ERROR("PLP_ClientCommands::Register(): argument types '%s' of '%s' refused", signature, aName);
		return false;
	}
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
	LiteralReader reader(reinterpret_cast<const u8*>(anArgumentText), static_cast<u32>(length));
	if (reader.ReadTuple(someArguments))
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
		someArguments.clear();
		return CALL_WRONG_ARGUMENTS;
	}
	return CALL_OK;
}
