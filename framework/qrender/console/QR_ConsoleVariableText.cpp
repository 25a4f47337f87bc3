// QR_Console: a variable's value as text and back, by its type (the table in
// QR_Console.h). Numbers are written and read in the C locale whatever locale
// start-up set.
#include "QR_Console.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// As atoi: white space, a sign, decimal digits; the long result cut to
	// 32 bits.
	s32 PrivReadInteger(const char* aText)
	{
		return s32(std::strtol(aText, nullptr, 10));
	}

	// As sscanf with "(%f,%f,%f)" when the text begins with "(", else with
	// "%f %f %f", for aCount components: reading stops at the first that is
	// missing or not separated as the form says, and the components from
	// there on keep their value.
	void PrivReadFloats(const char* aText, f32* aValues, s32 aCount)
	{
		const bool bracketFlag = aText[0] == '(';
		const char* cursor = bracketFlag ? aText + 1 : aText;
		for (s32 i = 0; i < aCount; ++i)
		{
			if (i > 0 && bracketFlag)
			{
				if (*cursor != ',')
					return;
				++cursor;
			}
			const char* end = cursor;
			const f32 value = QC_ParseFloat(cursor, &end);
			if (end == cursor)
				return;
			aValues[i] = value;
			cursor = end;
		}
	}

	bool PrivReadBool(const char* aText)
	{
		return !(std::strcmp(aText, "0") == 0 || QC_EqualsNoCase(aText, "no") || QC_EqualsNoCase(aText, "false"));
	}
}

bool QR_Console::GetVariableText(const QR_ConsoleVariable& aVariable, char* aText) const
{
	if (!(aVariable.myFlags & QR_CONSOLE_VAR_READABLE))
		return false;
	const void* address = aVariable.myAddress;
	const f32* floats = static_cast<const f32*>(address);
	switch (aVariable.myType)
	{
	case QR_CONSOLE_VAR_INT:
		QC_Format(aText, TEXT_SIZE, "%d", *static_cast<const s32*>(address));
		return true;
	case QR_CONSOLE_VAR_SHORT:
		QC_Format(aText, TEXT_SIZE, "%d", s32(*static_cast<const s16*>(address)));
		return true;
	case QR_CONSOLE_VAR_CHAR:
		QC_Format(aText, TEXT_SIZE, "%d", s32(*static_cast<const s8*>(address)));
		return true;
	case QR_CONSOLE_VAR_FLOAT:
		QC_Format(aText, TEXT_SIZE, "%f", f64(floats[0]));
		return true;
	case QR_CONSOLE_VAR_DOUBLE:
		QC_Format(aText, TEXT_SIZE, "%f", *static_cast<const f64*>(address));
		return true;
	case QR_CONSOLE_VAR_VECTOR3:
		QC_Format(aText, TEXT_SIZE, "%f %f %f", f64(floats[0]), f64(floats[1]), f64(floats[2]));
		return true;
	case QR_CONSOLE_VAR_VECTOR2:
		QC_Format(aText, TEXT_SIZE, "%f %f", f64(floats[0]), f64(floats[1]));
		return true;
	case QR_CONSOLE_VAR_BOOL:
		// Read as a byte: storage written from outside may hold any value.
		QC_Format(aText, TEXT_SIZE, "%s", *static_cast<const u8*>(address) ? "yes" : "no");
		return true;
	case QR_CONSOLE_VAR_STRING:
		QC_Format(aText, TEXT_SIZE, "%s", static_cast<const QC_Str<char>*>(address)->GetText());
		return true;
	}
	return false;
}

bool QR_Console::SetVariableText(QR_ConsoleVariable& aVariable, const char* aText)
{
	if (!(aVariable.myFlags & QR_CONSOLE_VAR_WRITABLE))
		return false;
	const char* text = aText ? aText : "";
	void* address = aVariable.myAddress;
	switch (aVariable.myType)
	{
	case QR_CONSOLE_VAR_INT:
		*static_cast<s32*>(address) = PrivReadInteger(text);
		return true;
	case QR_CONSOLE_VAR_SHORT:
		*static_cast<s16*>(address) = s16(PrivReadInteger(text));
		return true;
	case QR_CONSOLE_VAR_CHAR:
		*static_cast<s8*>(address) = s8(PrivReadInteger(text));
		return true;
	case QR_CONSOLE_VAR_FLOAT:
		*static_cast<f32*>(address) = f32(QC_ParseDouble(text));
		return true;
	case QR_CONSOLE_VAR_DOUBLE:
		*static_cast<f64*>(address) = QC_ParseDouble(text);
		return true;
	case QR_CONSOLE_VAR_VECTOR3:
		PrivReadFloats(text, static_cast<f32*>(address), 3);
		return true;
	case QR_CONSOLE_VAR_VECTOR2:
		PrivReadFloats(text, static_cast<f32*>(address), 2);
		return true;
	case QR_CONSOLE_VAR_BOOL:
		*static_cast<u8*>(address) = PrivReadBool(text) ? 1 : 0;
		return true;
	case QR_CONSOLE_VAR_STRING:
		*static_cast<QC_Str<char>*>(address) = text;
		return true;
	}
	return false;
}
