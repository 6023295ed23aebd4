// The one source of a link probe (cmake/Layers.cmake): the probe's objects are all its library's.
