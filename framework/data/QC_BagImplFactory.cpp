#include "QC_BagImplFactory.h"

#include "IceBag.h"
#include "QT_Mutex.h"
#include "ZadivBag.h"

#include <cstring>

namespace
{
	// Zero before any static object is constructed, so factories defined as
	// static objects anywhere may enter themselves.
	QC_BagImplFactory* ourFactories[QC_BagImplFactory::MAX_FACTORIES];
	u32 ourFactoryCount;

	QT_Mutex& FactoryMutex()
	{
		static QT_Mutex mutex;
		return mutex;
	}
}

QC_BagImplFactory::QC_BagImplFactory(const char* aExtension)
{
	std::memset(myExtension, 0, sizeof(myExtension));
	if (aExtension)
		std::strncpy(myExtension, aExtension, EXTENSION_SIZE - 1);

	QT_MutexLock lock(FactoryMutex());
	for (u32 i = 0; i < ourFactoryCount; ++i)
	{
		if (!ourFactories[i])
		{
			ourFactories[i] = this;
			return;
		}
	}
	if (ourFactoryCount < MAX_FACTORIES)
		ourFactories[ourFactoryCount++] = this;
}

QC_BagImplFactory::~QC_BagImplFactory()
{
	QT_MutexLock lock(FactoryMutex());
	for (u32 i = 0; i < ourFactoryCount; ++i)
	{
		if (ourFactories[i] == this)
			ourFactories[i] = nullptr;
	}
}

void QC_BagImplFactory::RegisterDefaultFactories()
{
	// Function-local statics: made once, in this order, on the first call
	// (their initialisation is thread-safe).
	static ZadivBagFactory ourZadivFactory;
	static IceBagFactory ourIceFactory;
}

u32 QC_BagImplFactory::GetFactoryCount()
{
	RegisterDefaultFactories();
	QT_MutexLock lock(FactoryMutex());
	return ourFactoryCount;
}

QC_BagImplFactory* QC_BagImplFactory::GetFactory(u32 aIndex)
{
	RegisterDefaultFactories();
	QT_MutexLock lock(FactoryMutex());
	return aIndex < ourFactoryCount ? ourFactories[aIndex] : nullptr;
}
