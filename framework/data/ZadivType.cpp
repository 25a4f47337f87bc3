/*
 * Supplies the behaviour shared by the kinds of Zadiv type, plus the text helpers they read and
 * write with. The virtual methods here are defaults for a type without members: lookups give null,
 * edits give false, and kinds that hold more override them. Reading runs through Assign, which
 * either hands a one-line value to SetValue or reads a block, where CreateMember finds the target
 * of a line and that member's own Assign takes over. Parent and child thus share one ParseTool,
 * and each call must consume exactly its own lines. Writing reverses this through QuoteForWriting
 * and WriteText.
 */
#include "ZadivType.h"

#include "ParseTool.h"
#include "QC_Ascii.h"
#include "QF_File.h"
#include "QC_StringUtil.h"
#include "ZadivClass.h"
#include "ZadivInstanceIgnorer.h"
#include "ZadivLog.h"
#include "ZadivNameSpace.h"

#include <cstdlib>

// The null links carry meaning: a null myParent ends the walk in GetRoot, and a null myNameSpace
// makes SetInstanceName a plain assignment.
ZadivType::ZadivType()
	: myParent(nullptr)
	, myNameSpace(nullptr)
{
}

// A copy has no parent and no namespace: the new owner links it.
ZadivType::ZadivType(const ZadivType& anOther)
	: myParent(nullptr)
	, myNameSpace(nullptr)
	, myTypeName(anOther.myTypeName)
	, myInstanceName(anOther.myInstanceName)
{
}

// The parent and namespace are back links, not owned, so nothing is released through them.
ZadivType::~ZadivType()
{
}

const char* ZadivType::GetValue() const
{
	// Empty text instead of null lets GetValueInt hand the result straight to strtol, which then
	// yields 0.
	return "";
}

ZadivType* ZadivType::GetMemberAtIndex(s32)
{
	return nullptr;
}

ZadivType* ZadivType::CreateMember(ZadivTypeManager&, const char* aName)
{
	// Goes through the virtual GetMember, so a kind with a fixed set of members need only override
	// that. A null result makes PrivAssignBlock treat the name as unknown.
	return GetMember(aName);
}

ZadivType* ZadivType::GetMember(const char*)
{
	return nullptr;
}

QC_List<ZadivType*>& ZadivType::GetMembers()
{
	// One list serves all callers that reach this default, so an element added through the
	// returned reference would show up as a member of unrelated instances.
	static QC_List<ZadivType*> ourEmptyList;
	return ourEmptyList;
}

s32 ZadivType::GetNumMembers() const
{
	return 0;
}

bool ZadivType::ReorderMembers(const QC_List<const char*>&)
{
	return false;
}

void ZadivType::ClearMembers()
{
}

bool ZadivType::DeleteMember(ZadivType*)
{
	return false;
}

bool ZadivType::DeleteMember(const char*)
{
	return false;
}

bool ZadivType::RemoveMember(ZadivType*)
{
	return false;
}

bool ZadivType::HasMember(const ZadivType*) const
{
	return false;
}

bool ZadivType::AllowsType(const char*) const
{
	return false;
}

s32 ZadivType::GetValueIndex() const
{
	return -1;
}

bool ZadivType::SetValue(const char*)
{
	return false;
}

bool ZadivType::Assign(ParseTool& aTool, const char* aValue, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer)
{
	// A quoted empty text is two characters long, so it counts as a value and doesn't start a
	// block.
	if (!aValue || !aValue[0])
		return PrivAssignBlock(aTool, aManager, anIgnorer);

	// An unquoted value with blanks gives its first word to the name.
	QC_Str<char> first;
	QC_Str<char> rest;
	SplitWords(aValue, first, rest);
	QC_Str<char> value;
	if (!rest.IsEmpty())
	{
		// This is how a member line with a type in front gets its name. For "NUMBER Count 5" the
		// block reader passes "Count 5" here: the instance becomes "Count" and its value "5".
		myInstanceName = first;
		value = StripQuotes(rest);
	}
	else
	{
		value = StripQuotes(aValue);
	}
	if (!SetValue(value))
	{
		ZadivLog::ErrorAt(aTool, "Invalid value '%s' for instance '%s' of type '%s'", aValue, myInstanceName.GetText(), myTypeName.GetText());
		return false;
	}
	return true;
}

bool ZadivType::PrivAssignBlock(ParseTool& aTool, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer)
{
	QC_Str<char> line;
	// The brace must be alone on the next line. A failure here or further down leaves the instance
	// partly filled, as nothing is rolled back.
	if (!aTool.ReadLine(line) || !(line == "{"))
	{
		ZadivLog::ErrorAt(aTool, "Missing block start in instantiation of '%s' of class type '%s'", myInstanceName.GetText(), myTypeName.GetText());
		return false;
	}
	QC_Str<char> first;
	QC_Str<char> rest;
	while (aTool.ReadLine(line))
	{
		if (line == "}")
			return true;
		if (line == "{")
			continue;
		SplitWords(line, first, rest);
		ZadivType* member = CreateMember(aManager, first);
		if (!member)
		{
			// Without an ignorer an unknown member is always an error.
			if (anIgnorer && anIgnorer->OkToIgnoreMember(myTypeName, myInstanceName, first))
			{
				ZadivLog::Log("ZadivType::Assign(): User indicated that member '%s' of type '%s' should be ignored", first.GetText(), myTypeName.GetText());
				// The member's own line is already consumed, so only a block after it is left to
				// skip; for a one-line value SkipBlock consumes nothing and succeeds.
				if (!SkipBlock(aTool))
				{
					ZadivLog::ErrorAt(aTool, "Failed to perform user specified ignore of member '%s' of type '%s'", first.GetText(), myTypeName.GetText());
					return false;
				}
				continue;
			}
			ZadivLog::ErrorAt(aTool, "Unknown member '%s' referenced in instantiation of '%s' of class type '%s'", first.GetText(), myInstanceName.GetText(), myTypeName.GetText());
			return false;
		}
		// A member with a block reads up to and including its own "}", so the next "}" this loop
		// sees closes the current block.
		if (!member->Assign(aTool, rest, aManager, anIgnorer))
			return false;
	}
	// The end of the file closes the block.
	return true;
}

bool ZadivType::AddMember(ZadivType*)
{
	return true;
}

bool ZadivType::ResolveReferences(ZadivTypeManager&, ZadivNameSpace&)
{
	return true;
}

void ZadivType::GetRange(QC_List<const char*>&) const
{
}

bool ZadivType::Contains(const ZadivType* anInstance) const
{
	// Compares identity, not content: an equal copy is not contained.
	return this == anInstance;
}

ZadivType* ZadivType::FindByName(const char* aName)
{
	return myInstanceName == aName ? this : nullptr;
}

bool ZadivType::GetPathTo(const char* aPrefix, const ZadivType* anInstance, QC_Str<char>& aPathOut) const
{
	if (this != anInstance)
		return false;
	// With prefix "Base.Units" and name "Tank" the path is "Base.Units.Tank"; without a prefix it
	// is "Tank". On a false return aPathOut is left untouched.
	if (aPrefix && aPrefix[0])
	{
		aPathOut = aPrefix;
		aPathOut += ".";
		aPathOut += myInstanceName;
	}
	else
	{
		aPathOut = myInstanceName;
	}
	return true;
}

bool ZadivType::IsScriptClass() const
{
	return false;
}

const char* ZadivType::GetMemberValue(const char* aName)
{
	ZadivType* member = GetMember(aName);
	if (!member)
	{
		ZadivLog::Error("ZadivType::GetMemberValue(): Failed to find member for name '%s'", aName ? aName : "");
		return INVALID_DEREFERENCE;
	}
	return member->GetValue();
}

s32 ZadivType::GetMemberValueInt(const char* aName)
{
	// A missing member gives the invalid-dereference text, which strtol reads as 0, so only the
	// log tells it from a real 0.
	return s32(std::strtol(GetMemberValue(aName), nullptr, 10));
}

f32 ZadivType::GetMemberValueFloat(const char* aName)
{
	return QC_ParseFloat(GetMemberValue(aName));
}

s32 ZadivType::GetValueInt() const
{
	return s32(std::strtol(GetValue(), nullptr, 10));
}

f32 ZadivType::GetValueFloat() const
{
	return QC_ParseFloat(GetValue());
}

bool ZadivType::SetValueInt(s32 aValue)
{
	char text[80];
	QC_Format(text, sizeof(text), "%d", aValue);
	// Goes through the virtual SetValue, so the kind's own checks apply; the default refuses the
	// value.
	return SetValue(text);
}

bool ZadivType::SetValueFloat(f32 aValue)
{
	char text[80];
	// Enough digits that the value reads back as the same float.
	QC_Format(text, sizeof(text), "%.9g", double(aValue));
	return SetValue(text);
}

ZadivType* ZadivType::CloneAs(const char* anInstanceName) const
{
	ZadivType* clone = Clone();
	if (clone)
		clone->SetInstanceName(anInstanceName);
	return clone;
}

void ZadivType::SetInstanceName(const char* aName)
{
	if (myNameSpace)
	{
		// The old name must be copied before it is overwritten, because the namespace is told of
		// the change afterwards and needs it to find the entry.
		QC_Str<char> oldName(myInstanceName);
		myInstanceName = aName;
		myNameSpace->PrivRenamed(this, oldName);
		return;
	}
	myInstanceName = aName;
}

const ZadivType* ZadivType::GetRoot() const
{
	const ZadivType* instance = this;
	while (instance->myParent)
		instance = instance->myParent;
	return instance;
}

void ZadivType::SplitWords(const char* aLine, QC_Str<char>& aFirstOut, QC_Str<char>& aRestOut)
{
	ParseTool::SplitLine(aLine ? aLine : "", aFirstOut, aRestOut);
	// Assign looks at the first character to choose between value and block, so a rest made only
	// of blanks must become empty.
	aRestOut.TrimLeft();
}

QC_Str<char> ZadivType::StripQuotes(const char* aText)
{
	if (!aText)
		return QC_Str<char>();
	u32 length = QC_StrLen(aText);
	u32 start = 0;
	if (length > 0 && aText[0] == '"')
		start = 1;
	// Comparing with start keeps a lone quote from being removed twice: length and start are both
	// 1, giving an empty text, where another decrement would wrap the unsigned difference.
	if (length > start && aText[length - 1] == '"')
		--length;
	return QC_Str<char>::FromSpan(aText + start, s32(length - start));
}

// The reader removes one leading and one trailing quote, and reads an
// unquoted value with blanks as a name and a value: quoting every value that
// has a blank or a quote at either end gives it back exactly.
QC_Str<char> ZadivType::QuoteForWriting(const char* aValue)
{
	if (!aValue)
		aValue = "";
	u32 length = QC_StrLen(aValue);
	bool blankFlag = false;
	for (u32 i = 0; i < length && !blankFlag; ++i)
		blankFlag = QC_IsSpaceOrTab(aValue[i]);
	bool quotedEdgeFlag = length > 0 && (aValue[0] == '"' || aValue[length - 1] == '"');
	if (!blankFlag && !quotedEdgeFlag)
		return QC_Str<char>(aValue);
	// Inner quotes need no escaping, since StripQuotes takes one from each end only: a value
	// already in quotes is written with two at each end and reads back with its own pair.
	QC_Str<char> quoted("\"");
	quoted += aValue;
	quoted += "\"";
	return quoted;
}

bool ZadivType::WriteText(QF_File& aFile, const char* aText)
{
	const char* start = aText;
	for (const char* c = aText; *c; ++c)
	{
		if (*c != '\n')
			continue;
		// Runs between line ends are written whole, and an empty run is skipped: "a\n\nb" gives
		// "a", two CR LF pairs, then "b". A CR already in the text is kept, so callers pass bare
		// "\n".
		if (c > start && !aFile.Write(start, u32(c - start)))
			return false;
		if (!aFile.Write("\r\n", 2))
			return false;
		start = c + 1;
	}
	const char* end = start + QC_StrLen(start);
	return end == start || aFile.Write(start, u32(end - start));
}

bool ZadivType::PrivWriteValueLine(QF_File& aFile, const char* anIndent, bool aWithTypeFlag, const char* aValue) const
{
	QC_Str<char> value = QuoteForWriting(aValue);
	QC_Str<char> line;
	// The typed form ends with an extra blank line to separate instances; the other gives just
	// "Count 5" after the indent.
	if (aWithTypeFlag)
		line.Format("%s%s %s %s\n\n", anIndent, myTypeName.GetText(), myInstanceName.GetText(), value.GetText());
	else
		line.Format("%s%s %s\n", anIndent, myInstanceName.GetText(), value.GetText());
	return WriteText(aFile, line);
}

bool ZadivType::SkipBlock(ParseTool& aTool)
{
	QC_Str<char> line;
	// Peeking leaves a line that isn't "{" for the caller. The loop then reads the same brace
	// again, which brings depth to 1.
	if (!aTool.PeekLine(line) || !(line == "{"))
		return true;
	s32 depth = 0;
	while (aTool.ReadLine(line))
	{
		// Only lines that are exactly a brace count. For "{", "{", "}", "}" depth runs 1, 2, 1, 0
		// and the last line ends the skip.
		if (line == "{")
			++depth;
		else if (line == "}" && --depth == 0)
			return true;
	}
	return false;
}
