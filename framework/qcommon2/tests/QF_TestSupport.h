// Helpers of the file-layer tests: a private temporary folder, plain stdio
// reads and writes (independent of the file layer), the archive fixtures and
// their manifest.
#pragma once

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A folder of its own under $TVN_TEST_TMP (else /tmp), removed with its
// content at the end of the test.
class QF_TestFolder
{
public:
	QF_TestFolder()
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::string base = root && root[0] ? root : "/tmp";
		mkdir(base.c_str(), 0777);
		std::string pattern = base + "/qf_XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back(0);
		EXPECT_NE(mkdtemp(name.data()), nullptr) << pattern;
		myPath = name.data();
	}
	~QF_TestFolder()
	{
		nftw(myPath.c_str(), [](const char* aPath, const struct stat*, int, struct FTW*) { return remove(aPath); }, 16,
			FTW_DEPTH | FTW_PHYS);
	}
	const std::string& Path() const { return myPath; }
	std::string Join(const std::string& aName) const { return myPath + "/" + aName; }

private:
	std::string myPath;
};

// Makes a folder the current one for a scope (archive paths are relative).
class QF_TestCurrentFolder
{
public:
	explicit QF_TestCurrentFolder(const std::string& aPath)
	{
		char old[PATH_MAX];
		EXPECT_NE(getcwd(old, sizeof(old)), nullptr);
		myOld = old;
		EXPECT_EQ(chdir(aPath.c_str()), 0);
	}
	~QF_TestCurrentFolder() { EXPECT_EQ(chdir(myOld.c_str()), 0); }

private:
	std::string myOld;
};

inline bool QF_TestReadDiskFile(const std::string& aPath, std::string& aBytes)
{
	aBytes.clear();
	FILE* file = std::fopen(aPath.c_str(), "rb");
	if (!file)
		return false;
	char chunk[65536];
	size_t got;
	while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
		aBytes.append(chunk, got);
	std::fclose(file);
	return true;
}

inline std::string QF_TestDiskFile(const std::string& aPath)
{
	std::string bytes;
	EXPECT_TRUE(QF_TestReadDiskFile(aPath, bytes)) << aPath;
	return bytes;
}

inline void QF_TestWriteDiskFile(const std::string& aPath, const std::string& aBytes)
{
	FILE* file = std::fopen(aPath.c_str(), "wb");
	ASSERT_NE(file, nullptr) << aPath;
	if (!aBytes.empty())
	{
		ASSERT_EQ(std::fwrite(aBytes.data(), 1, aBytes.size(), file), aBytes.size());
	}
	std::fclose(file);
}

inline bool QF_TestDiskFileExists(const std::string& aPath)
{
	struct stat info;
	return stat(aPath.c_str(), &info) == 0;
}

// The archive fixtures written by tools/fixtures/make_sdf.py at build time.
inline std::string QF_TestFixture(const std::string& aName)
{
	return std::string(TVN_BINARY_DIR) + "/fixtures/sdf/" + aName;
}

// One manifest line: its kind, then its fields.
struct QF_TestManifestRecord
{
	std::string myKind;
	std::vector<std::string> myFields;
};

// The lines of a fixture manifest whose first tab-separated field is aKind,
// each split into its fields (the kind included, as field 0).
inline std::vector<std::vector<std::string>> QF_TestManifestLines(const std::string& aManifestPath, const std::string& aKind)
{
	std::vector<std::vector<std::string>> records;
	std::string text = QF_TestDiskFile(aManifestPath);
	size_t at = 0;
	while (at < text.size())
	{
		size_t end = text.find('\n', at);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(at, end - at);
		at = end + 1;
		std::vector<std::string> fields;
		size_t field = 0;
		for (;;)
		{
			size_t tab = line.find('\t', field);
			fields.push_back(line.substr(field, tab == std::string::npos ? std::string::npos : tab - field));
			if (tab == std::string::npos)
				break;
			field = tab + 1;
		}
		if (fields[0] == aKind)
			records.push_back(fields);
	}
	EXPECT_FALSE(records.empty()) << "no '" << aKind << "' records in " << aManifestPath;
	return records;
}

inline std::vector<QF_TestManifestRecord> QF_TestManifest(const std::string& aKind)
{
	std::vector<QF_TestManifestRecord> records;
	for (std::vector<std::string>& fields : QF_TestManifestLines(QF_TestFixture("manifest.txt"), aKind))
	{
		QF_TestManifestRecord record;
		record.myKind = fields[0];
		record.myFields.assign(fields.begin() + 1, fields.end());
		records.push_back(record);
	}
	return records;
}
