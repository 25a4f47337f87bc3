/*
 * Keeps GL 2D textures for reuse, one entry per description. GetTexture moves a name from the
 * entry's free list to the handed-out map or creates one, ReleaseTexture moves it back, and Update
 * thins the free lists with time. The map owns the entries until Clean, so the raw pointers held
 * elsewhere stay valid. SetLastTextureSize belongs right after the request that made a new entry,
 * because the pooled byte count relies on that size.
 */
#include "QR_D3D10TexturePool.h"

#include "QI_Time.h"
#include "QR_D3D10Texture.h"
#include "QR_GlApi.h"

namespace
{
	constexpr double thePoolHoldSeconds = 5.0;

	u32 PoolCreate(const QR_D3D10TextureDesc& aDesc)
	{
		const GLenum format = QR_D3D10GetGlFormat(aDesc.myFormat).myInternalFormat;
		if (!format || aDesc.myWidth == 0 || aDesc.myHeight == 0 || aDesc.myLevels == 0)
			return 0;
		// Only an out-of-memory error earns the second attempt; the failed name is deleted first
		// in either case.
		for (int attempt = 0; attempt < 2; ++attempt)
		{
			GLuint texture = 0;
			glCreateTextures(GL_TEXTURE_2D, 1, &texture);
			glTextureStorage2D(texture, GLsizei(aDesc.myLevels), format, GLsizei(aDesc.myWidth), GLsizei(aDesc.myHeight));
			const GLenum error = glGetError();
			if (error == GL_NO_ERROR)
				return texture;
			glDeleteTextures(1, &texture);
			if (error != GL_OUT_OF_MEMORY)
				break;
		}
		return 0;
	}
}

QR_D3D10TexturePool::QR_D3D10TexturePool()
{
	myFreeEntries.reserve(16);
}

QR_D3D10TexturePool::~QR_D3D10TexturePool() = default;

double QR_D3D10TexturePool::PrivNow() const
{
	return myClock ? myClock() : QI_Time::ourRealCurrentTime.load();
}

std::string QR_D3D10TexturePool::PrivKey(const QR_D3D10TextureDesc& aDesc)
{
	// The struct is eight u32 without padding, so equal fields give equal 32-byte keys; the bind
	// flags count too.
	return std::string(reinterpret_cast<const char*>(&aDesc), sizeof(aDesc));
}

u32 QR_D3D10TexturePool::GetTexture(const QR_D3D10TextureDesc& aDesc)
{
	Entry* entry = nullptr;
	if (!mySwitchedOffFlag)
	{
		auto found = myEntries.find(PrivKey(aDesc));
		if (found != myEntries.end())
		{
			entry = found->second.get();
			if (!entry->myFree.empty())
			{
				const u32 texture = entry->myFree.back();
				entry->myFree.pop_back();
				entry->myLastUse = PrivNow();
				ourPooledBytes -= entry->mySize;
				myHandedOut[texture] = entry;
				return texture;
			}
		}
	}
	const u32 texture = PoolCreate(aDesc);
	if (!texture || mySwitchedOffFlag)
		return texture;
	if (!entry)
	{
		auto created = std::make_unique<Entry>();
		created->myDesc = aDesc;
		created->myLastUse = PrivNow();
		entry = created.get();
		myEntries[PrivKey(aDesc)] = std::move(created);
		myLastCreated = entry;
	}
	myHandedOut[texture] = entry;
	return texture;
}

void QR_D3D10TexturePool::SetLastTextureSize(s64 aBytes)
{
	if (myLastCreated)
		myLastCreated->mySize = aBytes;
	myLastCreated = nullptr;
}

void QR_D3D10TexturePool::ReleaseTexture(u32 aTexture)
{
	auto found = myHandedOut.find(aTexture);
	if (found == myHandedOut.end() || mySwitchedOffFlag)
	{
		if (found != myHandedOut.end())
			myHandedOut.erase(found);
		glDeleteTextures(1, &aTexture);
		return;
	}
	Entry* entry = found->second;
	myHandedOut.erase(found);
	entry->myFree.push_back(aTexture);
	// Listed only on the step from none to one free texture; an entry emptied by GetTexture and
	// refilled before the next Update is listed twice.
	if (entry->myFree.size() == 1)
		myFreeEntries.push_back(entry);
	ourPooledBytes += entry->mySize;
}

void QR_D3D10TexturePool::PrivDelete(Entry& anEntry)
{
	const u32 texture = anEntry.myFree.back();
	anEntry.myFree.pop_back();
	glDeleteTextures(1, &texture);
	ourPooledBytes -= anEntry.mySize;
}

void QR_D3D10TexturePool::Update()
{
	const double now = PrivNow();
	for (size_t i = 0; i < myFreeEntries.size();)
	{
		Entry& entry = *myFreeEntries[i];
		if (entry.myFree.empty())
		{
			// The index stays, as the next entry has moved into this place.
			myFreeEntries.erase(myFreeEntries.begin() + std::ptrdiff_t(i));
			continue;
		}
		if (now - entry.myLastUse > thePoolHoldSeconds / double(entry.myFree.size()))
		{
			PrivDelete(entry);
			// Restarting the time spaces the deletions: of three free textures one goes after
			// about 1.67 s, the next 2.5 s later. An entry listed twice thus loses no second one
			// by age in this pass.
			entry.myLastUse = now;
		}
		while (ourLowMemoryFlag && !entry.myFree.empty())
			PrivDelete(entry);
		++i;
	}
}

void QR_D3D10TexturePool::Clean()
{
	// PrivDelete also takes the bytes off the count that all pools share.
	for (auto& [key, entry] : myEntries)
		while (!entry->myFree.empty())
			PrivDelete(*entry);
	myHandedOut.clear();
	myFreeEntries.clear();
	myEntries.clear();
	myLastCreated = nullptr;
}

u32 QR_D3D10TexturePool::GetFreeCount(const QR_D3D10TextureDesc& aDesc) const
{
	auto found = myEntries.find(PrivKey(aDesc));
	return found == myEntries.end() ? 0 : u32(found->second->myFree.size());
}
