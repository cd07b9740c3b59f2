// Keeps a script library buildable before its family has sources.
