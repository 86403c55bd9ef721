// What the sign-in screen sends, gathered in one module that the screen loads on first use.
export { setActiveProfileClient, setActiveSupplierProfileClient } from './active-profile';
export { signInAndListProfiles } from './sign-in';
