// Stands in front of Qt's own header of this name in the layers that have
// no widgets (minamo_header_root WITHOUT_WIDGETS in src/CMakeLists.txt). Every Qt
// Widgets header includes it, also when named with its module folder.
#error "This layer has no widgets: it reports to the layer above, which shows."
