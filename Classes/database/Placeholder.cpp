// Keeps the application library non-empty until its first class lands.
namespace benthar_detail { int classesLibraryAnchor = 0; }
