// QR_D3D10TexturePool: GL textures given back by the back end, kept by
// their exact description and handed out again for the same description, so
// that textures rewritten as objects come and go are not created anew.
// Free textures nobody asks for go gradually: an entry with n free textures
// loses one after 5 / n seconds without use (one free texture stays 5 s, two
// go after 2.5 s and then 5 s), all of them at the next Update while the
// low-memory mode is on.
//
// Entries are found by the whole description, not a hash of it. Handed-out
// textures are known by their GL name. A texture given back that the pool
// does not know (or any, while pooling is off) is deleted at once; Clean
// deletes the free textures and forgets the handed-out ones, which are then
// deleted when given back.
//
// The clock is the frame clock's real time in seconds unless a test
// installs its own (myClock). Threads: under the device lock, with a GL
// context current (the render thread's or a loading thread's shared one).
#pragma once

#include "QC_Types.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The description of a 2D texture: width, height, mip levels, 0, format
// (DXGI numbering), bind flags, 0, 0.
struct QR_D3D10TextureDesc
{
	u32 myWidth = 0;
	u32 myHeight = 0;
	u32 myLevels = 1;
	u32 myReserved0 = 0;
	u32 myFormat = 0;
	u32 myBindFlags = 0;
	u32 myReserved1 = 0;
	u32 myReserved2 = 0;
};

class QR_D3D10TexturePool
{
public:
	// Bytes held in free textures, of every pool.
	static inline s64 ourPooledBytes = 0;
	// The low-memory mode of the world renderer's set-up.
	static inline bool ourLowMemoryFlag = false;

	QR_D3D10TexturePool();
	~QR_D3D10TexturePool();
	QR_D3D10TexturePool(const QR_D3D10TexturePool&) = delete;
	QR_D3D10TexturePool& operator=(const QR_D3D10TexturePool&) = delete;

	// A GL texture of the description: a free one of exactly it, or a new
	// one (GL name 0 when the format has no GL form or creation fails; one
	// more try when GL runs out of memory).
	[[nodiscard]] u32 GetTexture(const QR_D3D10TextureDesc& aDesc);
	// The byte size of one texture of the description created last; then
	// that description is forgotten as the last.
	void SetLastTextureSize(s64 aBytes);
	void ReleaseTexture(u32 aTexture);
	void Update();
	void Clean();
	// Pooling off: every request creates, every give-back deletes.
	void EnableTexturePool(bool anOnFlag) { mySwitchedOffFlag = !anOnFlag; }

	u32 GetFreeCount(const QR_D3D10TextureDesc& aDesc) const;

	// Seconds; the frame clock unless replaced.
	double (*myClock)() = nullptr;

private:
	struct Entry
	{
		QR_D3D10TextureDesc myDesc;
		std::vector<u32> myFree; // the last is handed out first
		double myLastUse = 0.0;
		s64 mySize = 0;
	};

	double PrivNow() const;
	static std::string PrivKey(const QR_D3D10TextureDesc& aDesc);
	void PrivDelete(Entry& anEntry);

	std::unordered_map<u32, Entry*> myHandedOut;
	std::map<std::string, std::unique_ptr<Entry>> myEntries; // by the whole description
	std::vector<Entry*> myFreeEntries; // may hold an entry twice; Update drops the empty
	Entry* myLastCreated = nullptr;
	bool mySwitchedOffFlag = false;
};
