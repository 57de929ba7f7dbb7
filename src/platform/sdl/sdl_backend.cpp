// SDL backend lands here.
namespace plat::sdl {}
