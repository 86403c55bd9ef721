import { settings } from '../settings';

const LINK = 'underline-offset-4 transition-colors hover:text-foreground hover:underline';

/** The maker's pages open outside the window: new context, no opener, no referrer. */
function MakerLink({ path, children }: { path: string; children: string }) {
  return (
    <a
      href={`${settings.siteOrigin}${path}`}
      target="_blank"
      rel="noopener noreferrer"
      class={LINK}
    >
      {children}
    </a>
  );
}

/** Footer of the sign-in, registration and password screens. */
export function AuthFooter() {
  return (
    <footer class="mt-8 space-y-1 text-center text-xs text-muted-foreground">
      <p>
        © {new Date().getFullYear()} <MakerLink path="/">Varnel Solutions</MakerLink>
      </p>
      <p>
        <MakerLink path="/mercavo-business/terms">Términos</MakerLink>
        <span class="mx-2" aria-hidden="true">
          •
        </span>
        <MakerLink path="/mercavo-business/privacy">Privacidad</MakerLink>
        <span class="mx-2" aria-hidden="true">
          •
        </span>
        <MakerLink path="/mercavo-business/data-deletion">Eliminar datos</MakerLink>
      </p>
    </footer>
  );
}
