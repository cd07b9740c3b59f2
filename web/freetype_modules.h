/* The FreeType modules the web build's FreeType is made with (tools/build-web-deps.sh puts this
 * over the source's include/freetype/config/ftmodule.h). The game draws one TrueType font: the
 * TrueType driver, the tables it reads, the hinter it may fall back on and the renderer of
 * smooth glyphs are all it needs. The other formats' drivers were some 200 KB of the page's wasm. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
