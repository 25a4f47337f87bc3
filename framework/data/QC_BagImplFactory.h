// QC_BagImplFactory: a loader of property bags from files of one extension.
// A factory enters itself in a process-wide table of 8 entries when it is
// constructed (a ninth is left out) and leaves it when destroyed. The data
// language's two loaders are made by RegisterDefaultFactories, ".zadiv"
// (ZadivBagFactory) before ".ice" (IceBagFactory), once: the program's first
// initialiser calls it, and the table's readers call it before they look,
// so the order never rests on the order of static initialisers.
//
// The table is guarded by its own lock; Load runs on the caller's thread.
#pragma once

#include "QC_Types.h"

class QC_Bag;

class QC_BagImplFactory
{
public:
	enum : u32
	{
		MAX_FACTORIES = 8,
		EXTENSION_SIZE = 16, // up to 15 characters and a NUL
	};

	// Copies the extension (cut at 15 characters) and enters the factory in
	// the first empty entry among those counted, else in a new entry while
	// fewer than 8 are counted.
	explicit QC_BagImplFactory(const char* aExtension);
	// Clears the entry that holds this factory; the count stays.
	virtual ~QC_BagImplFactory();
	QC_BagImplFactory(const QC_BagImplFactory&) = delete;
	QC_BagImplFactory& operator=(const QC_BagImplFactory&) = delete;

	// Writes a bag over the loaded file into aOut; an invalid bag when it
	// does not load.
	virtual void Load(QC_Bag& aOut, const char* aFileName) = 0;

	const char* GetExtension() const { return myExtension; }

	// Makes the ".zadiv" and then the ".ice" loader on the first call (they
	// live to the process's end); later calls do nothing.
	static void RegisterDefaultFactories();

	// The table (after RegisterDefaultFactories): entries counted so far, and
	// the factory in one (null when empty or not below the count).
	static u32 GetFactoryCount();
	static QC_BagImplFactory* GetFactory(u32 aIndex);

private:
	char myExtension[EXTENSION_SIZE];
};
