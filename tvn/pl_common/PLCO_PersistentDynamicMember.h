// PLCO_PersistentDynamicMember: the saved record of one sub-object that a
// persistent object creates at run time (a queued order, a message, a
// marker). The owner chooses a type name and a key and adds named text
// parameters, named wide texts and named references; it reads them back in
// its CreateDynamicMember while loading.
//
// While saving a write lump owns the record (the owner gets it from
// PLCO_PersistenceDatabaseWriteLump::PersistDynamicMember); while loading a
// read lump does. The record owns its lists and texts.
//
// Numbers are kept as text in the C locale: integers with "%d" (unsigned
// values above 2147483647 appear negative and read back to the same bits),
// floats with "%.9g", which reads back to the same float. Names compare
// exactly and the first entry of a name wins; a getter for an absent name
// answers null, 0, 0.0 or false.
//
// Used on the one thread that saves and loads. Record layout:
// PLCO_PersistenceStream.h.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_PersistenceStreamReader;
class QF_File;

class PLCO_PersistentDynamicMember
{
public:
	struct Parameter
	{
		QC_Str<char> myName;
		QC_Str<char> myValue;
	};
	struct LocStringParameter
	{
		QC_Str<char> myName;
		QC_Str<char16_t> myValue;
	};
	struct Pointer
	{
		QC_Str<char> myName;
		QC_Str<char> myTypeName;
		u32 myId;
	};

	PLCO_PersistentDynamicMember(const char* aTypeName, u32 aKey);
	~PLCO_PersistentDynamicMember();
	PLCO_PersistentDynamicMember(const PLCO_PersistentDynamicMember&) = delete;
	PLCO_PersistentDynamicMember& operator=(const PLCO_PersistentDynamicMember&) = delete;

	const char* GetTypeName() const { return myTypeName; }
	u32 GetKey() const { return myKey; }

	// Empties the record to be the record of aTypeName and aKey anew. Its
	// entries are set aside, and the entries added next take their objects
	// and texts: the state dump writes the same records after every step.
	void Reuse(const char* aTypeName, u32 aKey);

	void AddStringParameter(const char* aName, const char* aText);
	void AddIntParameter(const char* aName, s32 aValue);
	void AddUIntParameter(const char* aName, u32 aValue);
	void AddFloatParameter(const char* aName, f32 aValue);
	void AddLocStringParameter(const char* aName, const char16_t* aText);
	void AddPointer(const char* aName, const char* aTargetTypeName, u32 aTargetId);

	// The text of the first parameter of that name; null when there is none.
	const char* GetParameter(const char* aName) const;
	// The parameter read as a decimal integer (0 when absent or not a number).
	s32 GetIntParameter(const char* aName) const;
	// The parameter as a decimal integer into aValue; false, aValue
	// unchanged, when it is absent or its whole text is no such integer.
	bool FindIntParameter(const char* aName, s32& aValue) const;
	// The parameter read as a decimal number (0 when absent or not a number).
	f32 GetFloatParameter(const char* aName) const;
	// The parameter at anIndex (below the count) read the same way.
	f32 GetFloatParameterAt(s32 anIndex) const;
	// The parameter as a finite decimal number into aValue; false, aValue
	// unchanged, when it is absent or its whole text is no such number.
	bool FindFloatParameter(const char* aName, f32& aValue) const;
	// True when the parameter reads as a non-zero integer.
	bool GetBoolParameter(const char* aName) const;
	// The localised parameter named "myText"; null when there is none.
	const char16_t* GetTextParameter() const;
	// The first pointer entry of that name; null when there is none.
	const Pointer* GetPointer(const char* aName) const;

	s32 GetParameterCount() const { return myParameters.Count(); }
	s32 GetLocStringParameterCount() const { return myLocStringParameters.Count(); }
	s32 GetPointerCount() const { return myPointers.Count(); }
	// The entries in the order they were added (index below the count).
	const Parameter& GetParameterAt(s32 anIndex) const { return *myParameters[anIndex]; }
	const LocStringParameter& GetLocStringParameterAt(s32 anIndex) const { return *myLocStringParameters[anIndex]; }
	const Pointer& GetPointerAt(s32 anIndex) const { return *myPointers[anIndex]; }

	// Writes the record; false when the file refuses the bytes or a wide text
	// is too long to store (logged).
	[[nodiscard]] bool Write(QF_File& aFile) const;
	// Reads one record; null (logged by the reader) when the stream is cut
	// short or damaged.
	[[nodiscard]] static PLCO_PersistentDynamicMember* CreateFromStream(PLCO_PersistenceStreamReader& aReader);

private:
	QC_Str<char> myTypeName;
	u32 myKey;
	QC_GrowingArray<Parameter*> myParameters;
	QC_GrowingArray<LocStringParameter*> myLocStringParameters;
	QC_GrowingArray<Pointer*> myPointers;
	// Set aside by Reuse, the first entry last.
	QC_GrowingArray<Parameter*> mySpareParameters;
	QC_GrowingArray<LocStringParameter*> mySpareLocStringParameters;
	QC_GrowingArray<Pointer*> mySparePointers;
};
