// What groups and ungrouping need to know about link and stack items, without their classes.
#pragma once
#include <string>
#include <vector>

class clItem;

// The link item's path and source path; false for any other kind.
bool GetLinkPaths(const clItem* item, std::string& path, std::string& sourcePath);
// Points a link item at the object's new place (its identifier list too) with a new source path; nothing
// for other kinds.
void SetLinkPaths(clItem* item, const std::string& path, const std::string& sourcePath);
// A stack's members in order (still owned by the stack); empty for any other kind.
std::vector<clItem*> GetStackMembers(const clItem* item);
// The link items among items, each stack's members included (an item, then its members).
std::vector<clItem*> LinksOf(const std::vector<clItem*>& items);
// Takes the member out of the stack and deletes it, leaving its file alone; nothing for other kinds.
void DeleteStackMember(clItem* stack, clItem* member);
