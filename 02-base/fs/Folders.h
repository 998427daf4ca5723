#pragma once

class CPath;

// Folder operations used for the user-data folder.

// 0 when something of that name exists or the folder was made; 1 when making it failed.
int CreateFolder(const CPath& path);
// The folder and its missing parents: 0 exists or made; 1 a file has that name; 2 no parent folder can be named;
// 3 the parent's name is unusable; 4 making a parent failed; 5 the path is a root.
int CreateFolderTree(const CPath& path);
bool IsFolder(const CPath& path);
// Something of that name exists and is not a folder.
bool IsFile(const CPath& path);
// Roots included: a root exists when it holds any entry.
bool DirectoryExists(const CPath& path);
// Anything of that name, file or folder.
bool FileExists(const CPath& path);
